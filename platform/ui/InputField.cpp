// Text editing on UTF-8 strings.
#include "platform/ui/InputField.h"

#include "platform/core/Scene.h"

namespace bd {

namespace {
// Edits a UTF-8 string through a caret held as a byte offset, stepping over continuation bytes so
// that edits and moves work on whole code points. Typing and backspace act while the field has
// focus, and taking focus first ends editing in the scene's other fields. Text and caret are both
// updated before the listeners run, so a callback sees the finished edit.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

void InputField::setText(std::string text) {
    text_ = std::move(text);
    caret_ = text_.size();
    changed();
}

void InputField::focus() {
    if (!interactable) return;
    // One focused field per scene.
    for (InputField* other : scene().findAll<InputField>())
        if (other != this && other->focused_) other->unfocus();
    focused_ = true;
    caret_ = text_.size();
}

void InputField::unfocus() {
    if (!focused_) return;
    // Cleared before the callbacks run, so a listener that calls unfocus() again returns at once.
    focused_ = false;
    auto listeners = onEndEdit;
    for (auto& cb : listeners)
        if (cb) cb(text_);
}

void InputField::insertText(const std::string& utf8) {
    if (!focused_ || utf8.empty()) return;
    std::string accepted;
    std::size_t count = utf8Length(text_);
    // Accept whole code points only, up to the limit; drop control characters.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t j = i + 1;
        while (j < utf8.size() && isContinuation((unsigned char)utf8[j])) ++j;
        unsigned char lead = (unsigned char)utf8[i];
        // With a limit of 5 and "abcd" present, typing "xyz" adds the x and drops the rest.
        if (lead >= 0x20 && lead != 0x7F && (characterLimit == 0 || count < characterLimit)) {
            accepted.append(utf8, i, j - i);
            ++count;
        }
        i = j;
    }
    if (accepted.empty()) return;
    text_.insert(caret_, accepted);
    caret_ += accepted.size();
    changed();
}

void InputField::backspace() {
    if (!focused_ || caret_ == 0) return;
    // For a two-byte character ending at caret 2, start moves from 1 to 0 and both bytes go.
    std::size_t start = caret_ - 1;
    while (start > 0 && isContinuation((unsigned char)text_[start])) --start;
    text_.erase(start, caret_ - start);
    caret_ = start;
    changed();
}

void InputField::moveCaretLeft() {
    if (caret_ == 0) return;
    --caret_;
    while (caret_ > 0 && isContinuation((unsigned char)text_[caret_])) --caret_;
}

void InputField::moveCaretRight() {
    if (caret_ >= text_.size()) return;
    ++caret_;
    while (caret_ < text_.size() && isContinuation((unsigned char)text_[caret_])) ++caret_;
}

void InputField::changed() {
    // A copy, so a callback may change the listener list during the loop.
    auto listeners = onValueChanged;
    for (auto& cb : listeners)
        if (cb) cb(text_);
}

}  // namespace bd
