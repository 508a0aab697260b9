/*
 * Resolves typed text to a subscriber filter value, trying the names of the table first and a
 * plain number second. The reading itself shows nothing and returns its message in the result;
 * parseSubscriberDesignation passes that on to the reporter.
 */
#include "charges/subscriber_designation.h"

#include <string>

#include "base/german_text.h"
#include "base/message_code.h"
#include "base/number_input.h"

namespace rz {

namespace {

constexpr int LAST_NAMED_CODE = PROJECT_CODE_BASE + PROJECT_COUNT;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int subscriberCodeNamed(const SubscriberTable& table, std::string_view text) {
    // Only the table's name is upper-cased here, so lower-case text finds nothing. When two codes
    // share a name, the lower one wins.
    for (int code = 1; code <= LAST_NAMED_CODE; ++code)
        if (upperCaseGerman(table.codes[code].name) == text) return code;
    return 0;
}

SubscriberDesignation readSubscriberDesignation(const SubscriberTable& table,
                                                std::string_view text) {
    SubscriberDesignation result;
    if (text.empty()) return result;
    std::string wanted(text);
    // "P5" becomes "P05", the form in which initialSubscriberName writes projects 1 to 9.
    if (wanted.size() == 2 && wanted[0] == 'P' && isDigit(wanted[1])) wanted.insert(1, "0");

    // Names come before numbers, so a code named "45" is taken even if its own number is another.
    if (const int code = subscriberCodeNamed(table, wanted); code != 0) {
        result.value = static_cast<std::uint8_t>(code);
        if (!table.codes[code].known) result.message = MessageCode::UnknownSubscriber;
        return result;
    }

    int number = 0;
    if (!readWholeNumber(wanted, number)) {
        result.message = MessageCode::UnknownSubscriber;
        result.repeat = true;
    } else if (number >= FIRST_EXTENSION && number <= LAST_EXTENSION) {
        // Unlike a name, a number is accepted without looking at the known flag.
        result.value = static_cast<std::uint8_t>(number);
    } else {
        result.message = MessageCode::SubscriberNotRecognised;
    }
    return result;
}

bool parseSubscriberDesignation(Reporter& reporter, const SubscriberTable& table,
                                std::string_view text, std::uint8_t& value) {
    const SubscriberDesignation result = readSubscriberDesignation(table, text);
    if (result.message) reporter.message(*result.message);
    // Also stored on failure: value is then 0, and its earlier content is lost.
    value = result.value;
    return result.repeat;
}

}  // namespace rz
