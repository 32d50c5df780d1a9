#pragma once

// Every text a player reads is set through here, by a key of the localization table:
//
//     SetText(title, "Quest.DailyTitle");                       // a fixed wording
//     SetText(line, "Tutorial.TickleProgress", done, target);   // "{0}/{1}" filled in
//     SetText(name, cat->DisplayName());                        // a catalogue's two wordings
//     SetPlainText(playerName, displayName);                    // data: shown as it is
//
// The text shows its wording in the language in force, and again whenever the language
// changes or the table comes in (a text set before the table loaded fills in then).
// `Tr(key, ...)` gives the wording now, for texts that are not a text element (a bus payload).
// Keys name the screen or the game folder, then the text: "SignIn.AcceptTerms", "Common.Go".

#include "Framework/Localization.hpp"
#include "Platform/Component.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vellum::Platform {
class Text;
}

namespace Vellum {

// A text in whatever language is in force when it is shown: a key of the table with its
// arguments, a catalogue's pair of wordings, a large number in the form that fits, or data.
class LocalText {
public:
    LocalText() = default;
    // Data shown as it is: a player's name, a mail, a figure.
    LocalText(std::string data) : kind_(data.empty() ? Kind::None : Kind::Plain), first_(std::move(data)) {}
    // (No conversion from a string literal: SetText(text, "Some.Key") must read as a key.)
    template <class N, std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>, int> = 0>
    LocalText(N number) : LocalText(std::to_string(number)) {}

    // The table's wording of `key`, its {0}, {1}, ... filled with `args` (each resolved in turn).
    static LocalText key(std::string key, std::vector<LocalText> args = {});
    // A catalogue's own wordings: Traditional Chinese and English (empty English shows the Chinese).
    static LocalText both(std::string traditionalChinese, std::string english);
    // A count in the form that fits a counter: 12.3M in English, 1234.5萬 in Chinese.
    static LocalText compact(std::int64_t number);

    std::string resolve() const;
    std::string resolve(Language language) const;
    bool empty() const { return kind_ == Kind::None; }
    // Data or nothing: the same in every language.
    bool isData() const { return kind_ == Kind::None || kind_ == Kind::Plain; }
    // The key of a keyed text (empty for the other kinds).
    const std::string& keyName() const;

private:
    enum class Kind { None, Plain, Key, Both, Compact };
    Kind kind_ = Kind::None;
    std::string first_;
    std::string second_;
    std::int64_t number_ = 0;
    std::vector<LocalText> args_;
};

// `key`'s wording with its arguments, as a value to set or to pass as another text's argument.
template <class... Args>
LocalText Key(std::string key, Args&&... args) {
    return LocalText::key(std::move(key), std::vector<LocalText>{LocalText(std::forward<Args>(args))...});
}

// `key`'s wording in the language in force now.
template <class... Args>
std::string Tr(std::string key, Args&&... args) {
    return Key(std::move(key), std::forward<Args>(args)...).resolve();
}

// Shows `value` in `text` now and again whenever the language changes.
void SetText(Platform::Text& text, LocalText value);
template <class... Args>
void SetText(Platform::Text& text, std::string key, Args&&... args) {
    SetText(text, Key(std::move(key), std::forward<Args>(args)...));
}
// Shows data (a player's name, a remote mail) as it is; the text no longer follows the language.
void SetPlainText(Platform::Text& text, std::string value);

// {0}, {1}, ... in `pattern` replaced by `args`; a placeholder without an argument stays.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);
// 12345678 as "12.3M" (English) or "1234.5萬" (Chinese); numbers under 100,000 whole, with separators in English.
std::string CompactNumber(std::int64_t number, Language language);
// 12345678 as "12,345,678": the exact figure, for where there is room.
std::string GroupedNumber(std::int64_t number);

// What `SetText` puts on a text's object: the text's binding to its wording.
class KeyedText : public Platform::Component, public ILocalizeHandler {
public:
    // The wording shown, and which of the object's text elements shows it.
    LocalText value;
    int textIndex = 0;

    void Refresh() override;
    Platform::Text* target() const;
    // False once the text was written past the binding (it then keeps what was written).
    bool bound() const { return !value.empty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend void SetText(Platform::Text& text, LocalText value);
    friend void SetPlainText(Platform::Text& text, std::string value);
    std::string shown_;
    bool registered_ = false;
};

// The binding of `text`, or null when it is not set by key.
KeyedText* KeyedTextOf(const Platform::Text& text);

}  // namespace Vellum
