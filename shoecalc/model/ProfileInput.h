// The checks of the mark and area dialogs before anything is stored: which
// numbered message of the dialog to show, with its parameter, and which field
// gets the focus back. The dialogs show the message; these functions only
// decide.
#pragma once

#include <optional>
#include <string>

namespace shoecalc {

class cls_MARKs;

struct InputCheck {
    enum Field { None, TypeName, ShortTypeName, Ordinate, Length, Gradient };
    int message = 0;  // 0 when the input passes
    Field focus = None;
    std::string p1;   // %1 of the message

    bool Passed() const { return message == 0; }
};

// A typed number: ".", "б", "ю" and "/" count as the decimal comma; blank
// text or anything that is not a number gives nullopt.
std::optional<float> TypedNumber(const std::string& text);

// The mark dialog. `editing` is the position of the mark being edited, 0
// when a mark is added. On success `value` is the ordinate rounded to 1
// decimal.
InputCheck CheckMark(const std::string& typeName, const std::string& shortTypeName, const std::string& number,
                     const std::string& ordinate, const cls_MARKs& marks, int editing, float* value);

// The area dialog. On success the length and the gradient rounded to 1
// decimal. A length must be above 0: a negative one would lay the next areas
// back over this one.
InputCheck CheckArea(const std::string& lengthText, const std::string& gradientText, float* length, float* gradient);

}  // namespace shoecalc
