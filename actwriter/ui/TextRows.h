// How many lines a text takes when it is wrapped at word boundaries into a
// given width, as the act editor's grids wrap their cells. A grid measures
// thousands of cells again whenever its columns change width, so the words'
// widths are measured once per text (and once per distinct word) and the
// wrapping itself is arithmetic.
#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <vector>

namespace actwriter {

class TextLines {
public:
    explicit TextLines(const QFont& font);

    // The widths of a text's words, paragraph by paragraph ("\n" separates
    // paragraphs, blanks separate words).
    using Measured = std::vector<std::vector<int>>;
    Measured Measure(const QString& text);
    // The number of lines of a measured text in `width` pixels (at least 1).
    int Lines(const Measured& text, int width) const;
    int Lines(const QString& text, int width) { return Lines(Measure(text), width); }
    int LineHeight() const { return m_fm.height(); }

private:
    QFontMetrics m_fm;
    int m_space;
    QHash<QString, int> m_words;
};

}  // namespace actwriter
