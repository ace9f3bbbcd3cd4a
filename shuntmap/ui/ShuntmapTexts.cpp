#include "ShuntmapTexts.h"

#include "FormTexts.h"

namespace shuntmap {

QString FormText(const CShuntmapApp& app, const std::string& form, const std::string& tail, const char* fallback) {
    const std::string text = app.FormText(form, tail);
    return vandrel::Q(text.empty() ? std::string(fallback) : text);
}

std::string ControlPath(const char* name, int type) {
    std::string path = "/CONTROLs/CONTROL[@NAME='" + std::string(name) + "']";
    if (type > 0) path += "[@TYPE=" + std::to_string(type) + "]";
    return path;
}

}  // namespace shuntmap
