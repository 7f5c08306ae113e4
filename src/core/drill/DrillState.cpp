/*
 * Converts the order and filter codes to and from their one-character text, and derives from
 * DrillState's padded 50-character file name whether a set is chosen and the full path of its set
 * file.
 */
#include "core/drill/DrillState.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/SetFile.h"

Order orderFromText(std::string_view text) { return text == "1" ? Order::FileOrder : Order::Shuffled; }

std::string orderText(Order order) { return order == Order::FileOrder ? "1" : "2"; }

Filter filterFromText(std::string_view text)
{
    if (text == "1")
        return Filter::Known;
    if (text == "2")
        return Filter::Unknown;
    if (text == "3")
        return Filter::All;
    return Filter::None;
}

std::string filterText(Filter filter)
{
    switch (filter) {
    case Filter::Known:
        return "1";
    case Filter::Unknown:
        return "2";
    case Filter::All:
        return "3";
    case Filter::None:
        // Filter::None gives the empty string, which filterFromText reads back as None, so every
        // filter value survives a round trip through text.
        break;
    }
    return {};
}

bool DrillState::hasFileName() const { return !trimTrailingSpaces(paddedFileName).empty(); }

std::string DrillState::currentSetPath() const { return setPath(directory, paddedFileName); }

void DrillState::setFileName(const std::string& name) { paddedFileName = fixedCharacters(name, 50); }
