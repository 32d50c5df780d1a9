/*
 * Edits a line of UTF-8 text at its end and shows it through a text component. A click, a
 * selection or a direct call gives the field focus and turns on SDL text input. While it has
 * focus, each Update reads the composition, the typed text and the edit keys; typed text passes
 * the glyph filter, then setText, which applies the limit and notifies. LateUpdate only displays
 * the result. Every way of losing focus goes through DeactivateInputField, which does nothing when
 * the field is not focused, so an edit ends with one onEndEdit.
 */
#include "Platform/UI/InputField.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Render/Font.hpp"
#include "Platform/UI/EventSystem.hpp"

#include <SDL.h>

namespace Vellum::Platform {

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9 count as
    // one.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string utf8DropLast(const std::string& text) {
    if (text.empty()) return text;
    // Steps back over continuation bytes to the lead byte: for 61 E2 82 AC, i goes from 3 to 1 and
    // only 61 is left. The empty check above keeps size() - 1 from wrapping around.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return text.substr(0, i);
}

std::u32string utf8CodePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload bits, and each continuation byte adds six more:
        // E2 82 AC becomes 0x20AC.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A stray continuation byte has length 1 but is not below 0x80, so it is invalid. A
        // sequence cut off by the end of the text fails here, before the loop could read past it.
        bool valid = (len == 1 && c < 0x80) || (len > 1 && i + len <= text.size());
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : U'\uFFFD');
        // After an invalid sequence only one byte is skipped, so a good character that follows a
        // broken lead byte is still decoded.
        i += valid ? len : 1;
    }
    return out;
}

// Uses the shortest form for the value's range, with six bits in each continuation byte: 0xE9
// becomes C3 A9.
std::string utf8FromCodePoint(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string InputField::drawable(const std::string& typed) {
    if (!refuseMissingGlyphs) return typed;
    FontLibrary* fonts = fontLibrary();
    // Without a usable font library there is nothing to test glyphs against, so the text passes
    // unfiltered.
    if (!fonts || !fonts->available()) return typed;
    std::string kept;
    std::string refused;
    for (char32_t cp : utf8CodePoints(typed)) {
        // Joiners and variation selectors come with emoji; they draw nothing on their own.
        const bool companion = cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F);
        (!companion && fonts->hasGlyph(cp) ? kept : refused) += utf8FromCodePoint(cp);
    }
    // Refused characters are collected over the whole piece of typed text and reported in one
    // call.
    if (!refused.empty()) onCharactersRefused.Invoke(refused);
    return kept;
}

std::string InputField::limited(const std::string& value) const {
    // The limit counts code points, not bytes, so the copy below moves by whole sequences: a limit
    // of 2 on 61 C3 A9 62 keeps the first three bytes.
    if (characterLimit <= 0 || utf8Length(value) <= static_cast<std::size_t>(characterLimit)) return value;
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < value.size();) {
        std::size_t len = 1;
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (count == static_cast<std::size_t>(characterLimit)) break;
        out.append(value, i, len);
        i += len;
        ++count;
    }
    return out;
}

void InputField::setText(const std::string& value) {
    std::string v = limited(value);
    // The comparison comes after limiting, so typing into a full field raises no event. The text
    // is stored before the event, so handlers that read text() see the new value.
    if (v == text_) return;
    text_ = v;
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) { text_ = limited(value); }

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Only a field that already holds text has something for the first input to replace.
    replaceOnInput_ = !text_.empty();
    composition_.clear();
    if (InputSystem* input = inputSystem()) {
        RectF r = uiFrame(sceneObject()).rect;
        input->setTextInputArea(r.x, r.y, r.w, r.h);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a handler that deactivates the field again returns at
    // once.
    focused_ = false;
    composition_.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (auto* events = EventSystem::current()) events->SetSelectedGameObject(&sceneObject());
    ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    InputSystem* input = inputSystem();
    if (!input) return;
    composition_ = input->composition();
    for (const std::string& typedText : input->typedText()) {
        const std::string typed = drawable(typedText);
        // Skipping here leaves replaceOnInput_ set, so a fully refused input does not wipe the
        // existing text.
        if (typed.empty()) continue;
        setText(replaceOnInput_ ? typed : text_ + typed);
        replaceOnInput_ = false;
    }
    // Keys are handled after typed text, so a Backspace read in the same frame removes the last
    // character just added.
    for (EditKey key : input->keys()) {
        switch (key) {
            case EditKey::Backspace:
                setText(replaceOnInput_ ? std::string() : utf8DropLast(text_));
                replaceOnInput_ = false;
                break;
            case EditKey::Return:
            case EditKey::Escape:
                if (auto* events = EventSystem::current(); events && events->currentSelectedGameObject() == &sceneObject()) {
                    events->SetSelectedGameObject(nullptr);  // deselecting ends the edit
                }
                // Ends the edit even if this object was not the selected one; if deselecting
                // already ended it, this call does nothing. Escape keeps the text, as Return does.
                DeactivateInputField();
                return;
            default:
                break;
        }
    }
}

void InputField::LateUpdate() {
    if (auto* t = textComponent.get()) {
        // While editing: the text, the input method's composition, and a caret blinking twice a second.
        bool caret = focused_ && static_cast<long>(engine().time().realtimeSinceStartup() * 2) % 2 == 0;
        // The caret and the composition go only into the displayed string, not into text_. At 3.2
        // seconds the doubled time truncates to 6, which is even, so the caret shows; at 3.7 it is
        // 7 and the caret is hidden.
        t->text = focused_ ? text_ + composition_ + (caret ? "|" : "") : text_;
    }
    if (auto* p = placeholder.get()) p->setEnabled(text_.empty() && composition_.empty() && !focused_);
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onValueChanged.remap(map);
    onEndEdit.remap(map);
    if (auto* t = textComponent.get()) textComponent = map.mapAs(t);
    if (auto* p = placeholder.get()) placeholder = map.mapAs(p);
}

}  // namespace Vellum::Platform
