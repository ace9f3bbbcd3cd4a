// Messages that tell a reason: the reason in the user's language in the
// text, and the technical text (a library's or a server's own words) apart,
// in the message box's details, never as the only explanation.
#pragma once

#include <optional>
#include <string>

namespace pub_LANG {

// ReasonText of `tagged` with the %1 of its REASON filled with `value`, or
// with the value its tag carries when `value` is empty.
std::string ReasonText(const std::string& tagged, const std::string& value);
// The technical text of a tagged reason for the details: the REASON
// "detail" with the text as %1; empty for an untagged text or one whose tag
// the language file does not know (ReasonText shows it whole).
std::string ReasonDetails(const std::string& tagged);

// ShowMessage with `details` for the box's details.
int ShowMessage(int number, const std::string& p1, const std::string& p2, bool isPublic, const std::string& details);
// Shows message `number` with ReasonText of `tagged` as its last value (%1,
// or %2 after `first`) and ReasonDetails in the details; the answer.
int ShowReason(int number, const std::string& tagged, const std::optional<std::string>& first = std::nullopt,
               bool isPublic = false);

// While the presenter shows a message: that message's details, empty for
// none. Presenters read them here.
const std::string& PresentedDetails();

}  // namespace pub_LANG
