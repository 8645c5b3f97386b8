// A one-line text input: focused by a press, typed into from the keyboard (UTF-8), with a caret
// and backspace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"

namespace bd {

class InputField : public Graphic, public PointerHandler {
public:
    bool interactable = true;
    std::string placeholder = "Enter text...";
    // Longest text in characters (code points); 0 for no limit.
    std::size_t characterLimit = 0;
    float fontSize = 24.0f;
    Vec4 textColor{0.1f, 0.1f, 0.1f, 1.0f};
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text; the caret goes to its end.
    void setText(std::string text);
    bool isFocused() const { return focused_; }
    void focus();
    // Ends editing and tells the end-edit listeners.
    void unfocus();
    // Caret position as a byte offset into the text, always on a character boundary.
    std::size_t caret() const { return caret_; }

    // Keyboard input while focused: typed UTF-8 text, backspace, caret moves, enter.
    void insertText(const std::string& utf8);
    void backspace();
    void moveCaretLeft();
    void moveCaretRight();
    void submit() { unfocus(); }

    bool acceptsPointer() const override { return interactable; }
    void onPointerDown(PointerEventData&) override { focus(); }

private:
    void changed();
    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
};

// Number of code points in a UTF-8 string.
std::size_t utf8Length(const std::string& s);

}  // namespace bd
