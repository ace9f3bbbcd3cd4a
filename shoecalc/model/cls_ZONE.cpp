/*
 * Removes a zone by 1-based position; out of range gives false.
 */
#include "cls_ZONE.h"

namespace shoecalc {

bool cls_ZONEs::Remove(int i) {
    if (i < 1 || i > Count()) return false;
    m_items.erase(m_items.begin() + (i - 1));
    return true;
}

}  // namespace shoecalc
