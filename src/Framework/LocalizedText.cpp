/*
 * Turns language-neutral text values into strings and keeps the text elements showing them in step
 * with the language. SetText resolves a value and writes it to the element; a value that depends
 * on the language is also kept in a KeyedText on the same object, found again by the element's
 * position among that object's texts. Refresh resolves the kept value anew, but only while the
 * element still holds the string last written, so shown_ and the element's text must be set
 * together.
 */
#include "Framework/LocalizedText.hpp"

#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Text.hpp"

#include <set>

namespace Vellum {

LocalText LocalText::key(std::string key, std::vector<LocalText> args) {
    LocalText text;
    text.kind_ = Kind::Key;
    text.first_ = std::move(key);
    text.args_ = std::move(args);
    return text;
}

LocalText LocalText::both(std::string traditionalChinese, std::string english) {
    LocalText text;
    text.kind_ = Kind::Both;
    text.first_ = std::move(traditionalChinese);
    text.second_ = std::move(english);
    return text;
}

LocalText LocalText::compact(std::int64_t number) {
    LocalText text;
    text.kind_ = Kind::Compact;
    text.number_ = number;
    return text;
}

// The kind is checked because first_ also holds plain data and the Chinese wording of a pair. The
// static empty string gives the other kinds something lasting to refer to.
const std::string& LocalText::keyName() const {
    static const std::string none;
    return kind_ == Kind::Key ? first_ : none;
}

std::string LocalText::resolve() const { return resolve(LocalizeUtility::GetCurrentLanguage()); }

std::string LocalText::resolve(Language language) const {
    switch (kind_) {
        case Kind::None: return {};
        case Kind::Plain: return first_;
        case Kind::Both: return language == Language::enUS && !second_.empty() ? second_ : first_;
        case Kind::Compact: return CompactNumber(number_, language);
        case Kind::Key: break;
    }
    // Before the table is in, the text waits empty; it fills in when the table arrives.
    if (!LocalizationDataSet::IsLoaded()) return {};
    const LocalizationData* row = LocalizeUtility::FindByKey(first_);
    if (!row) {
        // A missing key shows as its own name, without its arguments.
        Platform::Log::error("Localization key not found: " + first_);
        return first_;
    }
    std::vector<std::string> args;
    args.reserve(args_.size());
    // Arguments resolve in the language passed in, not the current one, so a keyed or compact
    // argument matches the sentence around it.
    for (const auto& arg : args_) args.push_back(arg.resolve(language));
    return FormatText(LocalizeUtility::WordingOf(*row, language), args);
}

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // Needs one to three characters between the braces, so "{}" and "{1000}" are copied as
            // they are.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                bool digits = true;
                std::size_t index = 0;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9') digits = false;
                    else index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                }
                // Moving to the closing brace skips the placeholder, and inserted text is not
                // scanned again: an argument containing "{1}" shows literally. When this test
                // fails only the "{" is copied and scanning goes on behind it, so "{{0}" with "x"
                // gives "{x".
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string GroupedNumber(std::int64_t number) {
    const bool negative = number < 0;
    // Counted in unsigned so the smallest number has a magnitude too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

namespace {

// `magnitude / unit` with one decimal, cut (never rounded up, so a counter never shows more
// than is there), and without a trailing ".0".
std::string scaled(std::uint64_t magnitude, std::uint64_t unit) {
    // Dividing by a tenth of the unit keeps one decimal in integers: 12345678 with a unit of
    // 1000000 gives 123, shown as "12.3". The unit must be at least 10, or this divides by zero.
    const std::uint64_t tenths = magnitude / (unit / 10);
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
    return out;
}

}  // namespace

std::string CompactNumber(std::int64_t number, Language language) {
    const bool negative = number < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string out;
    if (language == Language::enUS) {
        // Returns early with the signed number, as the sign added at the end is only for the
        // scaled forms. Cutting also keeps a value within its unit: 999999 gives "999.9K", not
        // "1000K".
        if (magnitude < 100'000) return GroupedNumber(number);
        if (magnitude < 1'000'000) out = scaled(magnitude, 1'000) + "K";
        else if (magnitude < 1'000'000'000) out = scaled(magnitude, 1'000'000) + "M";
        else if (magnitude < 1'000'000'000'000) out = scaled(magnitude, 1'000'000'000) + "B";
        else out = scaled(magnitude, 1'000'000'000'000) + "T";
    } else {
        // Every language but English takes this branch, with steps of ten thousand: 12345678 gives
        // "1234.5萬".
        if (magnitude < 100'000) return std::to_string(number);
        if (magnitude < 100'000'000) out = scaled(magnitude, 10'000) + "萬";
        else if (magnitude < 1'000'000'000'000) out = scaled(magnitude, 100'000'000) + "億";
        else out = scaled(magnitude, 1'000'000'000'000) + "兆";
    }
    return negative ? "-" + out : out;
}

// --- the binding ------------------------------------------------------------------------

namespace {

// The position counts only text elements, so adding a KeyedText to the object does not shift it.
int indexOf(const Platform::Text& text) {
    const auto texts = text.sceneObject().getComponents<Platform::Text>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == &text) return static_cast<int>(i);
    }
    return 0;
}

KeyedText* bindingOf(const Platform::Text& text, int index) {
    for (auto* binding : text.sceneObject().getComponents<KeyedText>()) {
        if (binding->textIndex == index) return binding;
    }
    return nullptr;
}

}  // namespace

KeyedText* KeyedTextOf(const Platform::Text& text) { return bindingOf(text, indexOf(text)); }

Platform::Text* KeyedText::target() const {
    // Found on the object each time, so a copy of a template binds its own text.
    const auto texts = sceneObject().getComponents<Platform::Text>();
    // The index may no longer fit if the object has lost texts since it was bound; Refresh then
    // does nothing.
    if (textIndex < 0 || static_cast<std::size_t>(textIndex) >= texts.size()) return nullptr;
    return texts[static_cast<std::size_t>(textIndex)];
}

void KeyedText::Refresh() {
    Platform::Text* text = target();
    if (!text || !bound()) return;
    // Something wrote the text past the binding: what it wrote stays.
    if (text->text != shown_) {
        // An empty value makes bound() false, so later refreshes leave the text alone until
        // SetText gives a new value.
        value = {};
        return;
    }
    shown_ = value.resolve();
    text->text = shown_;
}

void KeyedText::OnEnable() {
    if (auto* manager = LocalizeManager::Registered()) {
        manager->Add(this);
        registered_ = true;
    }
    // Catches up with a language change or table load missed while disabled.
    Refresh();
}

void KeyedText::OnDisable() {
    // Lets OnDestroy follow OnDisable harmlessly. The manager holds a raw pointer, so a registered
    // binding must be removed before it goes.
    if (!registered_) return;
    if (auto* manager = LocalizeManager::Registered()) manager->Remove(this);
    registered_ = false;
}

void KeyedText::OnDestroy() { OnDisable(); }

void SetText(Platform::Text& text, LocalText value) {
    // Data (or nothing) reads the same in every language: no binding to keep.
    if (value.isData()) {
        SetPlainText(text, value.resolve());
        return;
    }
    const int index = indexOf(text);
    KeyedText* binding = bindingOf(text, index);
    if (!binding) {
        // The new binding is still empty here, so a Refresh from OnEnable during this call would
        // leave the text untouched.
        binding = &text.sceneObject().addComponent<KeyedText>();
        binding->textIndex = index;
    }
    binding->value = std::move(value);
    binding->shown_ = binding->value.resolve();
    text.text = binding->shown_;
}

void SetPlainText(Platform::Text& text, std::string value) {
    // The emptied component stays on the object, and a later SetText for the same element reuses
    // it.
    if (KeyedText* binding = KeyedTextOf(text)) binding->value = {};
    text.text = std::move(value);
}

}  // namespace Vellum
