#include "drill/DrillState.h"

#include "data/Cp932Text.h"
#include "data/SetFile.h"

bool DrillState::hasSetName() const { return !trimTrailingSpaces(SetFileName).empty(); }

std::string DrillState::currentSetPath() const { return setPath(SetDirectory, SetFileName); }

void DrillState::setSetFileName(const std::string& name) { SetFileName = fixedCharacters(name, 50); }
