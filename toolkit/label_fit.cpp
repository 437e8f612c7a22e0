/*
 * Sizes a label for its text using a measure function supplied by the caller. FitLabel either
 * keeps the text and cuts its measured size to the bounds, or, when the text is too wide, has Wrap
 * rebuild it word by word. As each word is added, BreakLastLineIfTooWide may turn a space into a
 * line feed.
 */
#include "toolkit/label_fit.h"

#include <algorithm>

namespace kestrova::toolkit {
namespace {

std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    // The comparison includes the last position so that the part after the last separator is kept,
    // and empty parts are dropped: "a  b" gives "a" and "b", and "\n" gives nothing.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A bound of 0 means no bound: CutTo(120, 0) is 120 and CutTo(120, 80) is 80.
int CutTo(int side, int bound) {
    return bound != 0 && bound < side ? bound : side;
}

LabelFit Wrap(const std::vector<std::wstring_view>& words, SIZE bounds, const MeasureFunction& measure) {
    std::wstring working(words.front());
    int extra = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // The check comes before the next word is added, so each pass measures the line that ends
        // with word i. Each break adds the 5-pixel gap to the height.
        if (BreakLastLineIfTooWide(working, bounds.cx, measure)) extra += kLabelLineGap;
        if (i + 1 < words.size()) (working += L' ') += words[i + 1];
    }
    const SIZE wrapped = measure(working);
    return LabelFit{SIZE{wrapped.cx, CutTo(wrapped.cy + extra, bounds.cy)}, std::move(working)};
}

}  // namespace

LabelFit FitLabel(std::wstring_view text, SIZE bounds, const MeasureFunction& measure, bool mayWrap) {
    const SIZE measured = measure(text);
    if (mayWrap && bounds.cx != 0 && measured.cx > bounds.cx) {
        const std::vector<std::wstring_view> words = Split(text, L' ');
        // Text made only of spaces has no words and falls through to the unwrapped size.
        if (!words.empty()) return Wrap(words, bounds, measure);
    }
    const int lineFeeds = int(std::count(text.begin(), text.end(), L'\n'));
    const int height = std::max(measured.cy + kLabelLineGap * lineFeeds, kLabelMinimumHeight);
    return LabelFit{SIZE{CutTo(measured.cx, bounds.cx), CutTo(height, bounds.cy)}, std::nullopt};
}

bool BreakLastLineIfTooWide(std::wstring& text, int width, const MeasureFunction& measure) {
    const size_t lineStart = text.rfind(L'\n') + 1;  // 0 when there is no line feed yet
    const size_t space = text.rfind(L' ');
    // With no space in the current line, that line is a single word, which stays whole however
    // wide it is.
    if (space == std::wstring::npos || space < lineStart) return false;
    if (measure(std::wstring_view(text).substr(lineStart)).cx <= width) return false;
    text[space] = L'\n';
    return true;
}

std::vector<std::wstring_view> LabelLines(std::wstring_view text) {
    return Split(text, L'\n');
}

}  // namespace kestrova::toolkit
