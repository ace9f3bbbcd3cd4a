/*
 * Counts wrapped lines in two stages. Measure turns a text into word widths, each distinct word
 * measured once and kept in m_words. Lines then wraps those widths at a width using only
 * arithmetic.
 */
#include "TextRows.h"

namespace actwriter {

TextLines::TextLines(const QFont& font) : m_fm(font), m_space(m_fm.horizontalAdvance(QLatin1Char(' '))) {}

TextLines::Measured TextLines::Measure(const QString& text) {
    Measured measured;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        std::vector<int> words;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            auto it = m_words.constFind(word);
            if (it == m_words.constEnd()) it = m_words.insert(word, m_fm.horizontalAdvance(word));
            words.push_back(*it);
        }
        measured.push_back(std::move(words));
    }
    return measured;
}

int TextLines::Lines(const Measured& text, int width) const {
    // A width below 1 is taken as 1, so the division and remainder below never divide by zero.
    width = std::max(1, width);
    int lines = 0;
    for (const auto& words : text) {
        // x = -1 marks a line with nothing on it yet, so an empty paragraph still counts one line.
        int count = 1, x = -1;
        for (int w : words) {
            if (x < 0) {
                x = w;
            } else if (x + m_space + w <= width) {
                x += m_space + w;
                continue;
            } else {
                ++count;
                x = w;
            }
            // A word wider than the line is broken inside it.
            if (x > width) {
                // With width 100 and a 250-pixel word, 249 / 100 adds 2 lines and x becomes 50, so
                // the word fills three lines.
                count += (x - 1) / width;
                x %= width;
            }
        }
        lines += count;
    }
    // An empty text gives one empty paragraph and so one line; the maximum makes the minimum of
    // one explicit.
    return std::max(1, lines);
}

}  // namespace actwriter
