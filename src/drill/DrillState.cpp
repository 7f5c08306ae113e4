/*
 * Converts order and filter codes to and from text, and gives DrillState its set-name helpers.
 */
#include "drill/DrillState.h"

#include "data/Cp932Text.h"
#include "data/SetFile.h"

// Only "1" means file order; any other text reads as shuffled, so orderText round-trips both
// values.
Order orderFromText(std::string_view text) { return text == "1" ? Order::FileOrder : Order::Shuffled; }

std::string orderText(Order order) { return order == Order::FileOrder ? "1" : "2"; }

Filter filterFromText(std::string_view text)
{
    if (text == "1")
        return Filter::Correct;
    if (text == "2")
        return Filter::Incorrect;
    if (text == "3")
        return Filter::All;
    return Filter::None;
}

std::string filterText(Filter filter)
{
    switch (filter) {
    case Filter::Correct:
        return "1";
    case Filter::Incorrect:
        return "2";
    case Filter::All:
        return "3";
    case Filter::None:
        break;
    }
    // None has no code and becomes empty text, which filterFromText reads back as None.
    return {};
}

bool DrillState::hasSetName() const { return !trimTrailingSpaces(SetFileName).empty(); }

std::string DrillState::currentSetPath() const { return setPath(SetDirectory, SetFileName); }

void DrillState::setSetFileName(const std::string& name) { SetFileName = fixedCharacters(name, 50); }
