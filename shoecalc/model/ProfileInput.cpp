/*
 * Decides whether the text typed in the mark and area dialogs passes and, if not, which numbered
 * message and focus field to return. Both checks read numbers through TypedNumber, which
 * normalises the decimal keys first. Both round accepted values to 1 decimal before comparing or
 * storing them.
 */
#include "ProfileInput.h"

#include "ShoeMath.h"
#include "Text.h"
#include "cls_MARK.h"
#include "pub_CONV.h"

namespace shoecalc {

std::optional<float> TypedNumber(const std::string& text) {
    const std::string s = pub_CONV::NormalizeDecimalKeys(text);
    // Blank text must give nullopt here, since ReadSingle alone would read it as 0.
    if (vandrel::Trimmed(s).empty()) return std::nullopt;
    return ReadSingle(s);
}

InputCheck CheckMark(const std::string& typeName, const std::string& shortTypeName, const std::string& number,
                     const std::string& ordinate, const cls_MARKs& marks, int editing, float* value) {
    if (typeName.empty()) return {1, InputCheck::TypeName, {}};
    if (vandrel::Trimmed(shortTypeName + " " + number).empty()) return {2, InputCheck::ShortTypeName, {}};
    const auto v = TypedNumber(ordinate);
    if (!v) return {3, InputCheck::Ordinate, {}};
    // Duplicates are found after rounding: 12.34 and 12.3 both become 12.3 and clash.
    const float rounded = RoundTo(*v, 1);
    for (int i = 1; i <= marks.Count(); ++i)
        if (i != editing && marks.Item(i).Value == rounded) return {4, InputCheck::Ordinate, FixedText(rounded, 1)};
    if (value) *value = rounded;
    return {};
}

InputCheck CheckArea(const std::string& lengthText, const std::string& gradientText, float* length, float* gradient) {
    const std::string lengthTyped = pub_CONV::NormalizeDecimalKeys(lengthText);
    const std::string gradientTyped = pub_CONV::NormalizeDecimalKeys(gradientText);
    if (vandrel::Trimmed(lengthTyped).empty()) return {1, InputCheck::Length, {}};
    const auto l = TypedNumber(lengthTyped);
    if (!l) return {2, InputCheck::Length, {}};
    // The rounded length must be above 0: 0.04 rounds to 0.0 and fails with message 3.
    if (!(RoundTo(*l, 1) > 0.0f)) return {3, InputCheck::Length, {}};
    if (vandrel::Trimmed(gradientTyped).empty()) return {4, InputCheck::Gradient, {}};
    const auto g = TypedNumber(gradientTyped);
    if (!g) return {5, InputCheck::Gradient, {}};
    // Outputs are written only after all checks pass, and only through pointers that are given.
    if (length) *length = RoundTo(*l, 1);
    if (gradient) *gradient = RoundTo(*g, 1);
    return {};
}

}  // namespace shoecalc
