#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/Text.hpp"
#include "Platform/UI/UIEvent.hpp"

#include <string>

namespace Vellum::Platform {

// A one-line text field. Clicking it starts editing: typed text (UTF-8, through
// the system's input method, so Chinese can be typed) goes in at the end, the
// first input replacing the whole text; Backspace removes a character; Return or
// selecting something else ends the edit. `onValueChanged` follows every change
// and `onEndEdit` reports the text when the edit ends. `placeholder` shows while
// the field is empty.
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // in characters; 0 for no limit
    // Typed characters the game's font cannot draw (emoji...) are left out, and
    // `onCharactersRefused` reports them, so the screen can say why.
    bool refuseMissingGlyphs = false;
    UIEvent<const std::string&> onCharactersRefused;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    // The input method's unfinished composition, shown after the text while editing.
    const std::string& composition() const { return composition_; }

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    std::string limited(const std::string& value) const;
    std::string drawable(const std::string& typed);
    std::string text_;
    std::string composition_;
    bool focused_ = false;
    bool replaceOnInput_ = false;
};

// UTF-8 helpers: the number of code points, and `text` without its last code point.
std::size_t utf8Length(const std::string& text);
std::string utf8DropLast(const std::string& text);
// The code points of UTF-8 text (an invalid byte counts as U+FFFD).
std::u32string utf8CodePoints(const std::string& text);
std::string utf8FromCodePoint(char32_t codePoint);

}  // namespace Vellum::Platform
