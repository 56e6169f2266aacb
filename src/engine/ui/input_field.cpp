/*
 * Implements a one-line text entry that edits a UTF-8 string with a byte-offset caret. A click
 * starts an edit; OnUpdate then applies the frame's queued edits in order through the insert and
 * erase helpers, which call Changed to refresh the label and notify listeners. Ending an edit, by
 * key, deselection, disabling or loss of interactability, goes through DeactivateInputField.
 * DrawOverlay places the caret or highlight by measuring the text with the label's font. The caret
 * must stay on a character boundary within the text, since inserting and erasing use it directly
 * as an offset.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input_system.h"
#include "engine/render/renderer2d.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// In UTF-8, bytes of the form 10xxxxxx continue a character and never begin one.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Steps back over a whole character: in a text of "a" followed by a two-byte letter, offset 3
// leads to 1, not 2.
size_t PreviousBoundary(const std::string& text, size_t at) {
    if (at == 0) {
        return 0;
    }
    size_t i = at - 1;
    while (i > 0 && IsContinuation(text[i])) {
        --i;
    }
    return i;
}

size_t NextBoundary(const std::string& text, size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    size_t i = at + 1;
    while (i < text.size() && IsContinuation(text[i])) {
        ++i;
    }
    return i;
}

} // namespace

size_t Utf8Length(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// An offset beyond the end is clamped, and one inside a character moves back to its first byte.
// Placing the caret also drops the selection.
void InputField::SetCaretPosition(size_t position) {
    position = std::min(position, text.size());
    while (position > 0 && position < text.size() && IsContinuation(text[position])) {
        --position;
    }
    caret_ = position;
    allSelected_ = false;
}

void InputField::ActivateInputField() {
    // A click in a field already being edited therefore changes neither caret nor selection.
    if (focused_ || !IsInteractable()) {
        return;
    }
    focused_ = true;
    focusTime_ = GetTime().unscaledTime;
    caret_ = text.size();
    allSelected_ = selectAllOnFocus;
    GetWorld().GetSystem<InputSystem>().StartTextInput();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the listeners run, so a nested call returns at once and onEndEdit runs once
    // per edit.
    focused_ = false;
    allSelected_ = false;
    if (InputSystem* input = GetWorld().FindSystem<InputSystem>()) {
        input->StopTextInput();
    }
    onEndEdit.Invoke();
}

void InputField::SelectAll() {
    allSelected_ = true;
    caret_ = text.size();
}

void InputField::OnPointerClick(const PointerEventData& event) {
    (void)event;
    ActivateInputField();
}

// Being selected starts no edit here; a click does, through ActivateInputField.
void InputField::OnSelect() {}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Changed() {
    // The label is refreshed first, so listeners find it matching the new text.
    ShowText();
    onValueChanged.Invoke();
}

void InputField::Insert(const std::string& typed) {
    if (allSelected_) {
        text.clear();
        caret_ = 0;
        allSelected_ = false;
    }
    std::string accepted;
    // The limit counts characters, not bytes. With a limit of 5 and "abc" present, typing "defg"
    // accepts only "de".
    size_t count = Utf8Length(text);
    for (size_t i = 0; i < typed.size();) {
        const size_t next = NextBoundary(typed, i);
        const unsigned char first = static_cast<unsigned char>(typed[i]);
        // Line breaks and control characters end nothing here; the field holds one line.
        if (first >= 0x20 && first != 0x7F && (characterLimit <= 0 || count < static_cast<size_t>(characterLimit))) {
            accepted.append(typed, i, next - i);
            ++count;
        }
        i = next;
    }
    if (accepted.empty()) {
        return;
    }
    text.insert(caret_, accepted);
    // The caret is a byte offset, so it advances by the bytes inserted.
    caret_ += accepted.size();
    Changed();
}

void InputField::EraseBefore() {
    if (allSelected_) {
        text.clear();
        caret_ = 0;
        allSelected_ = false;
        Changed();
        return;
    }
    if (caret_ == 0) {
        return;
    }
    // Erases all bytes of the character before the caret, so no broken UTF-8 sequence remains.
    const size_t from = PreviousBoundary(text, caret_);
    text.erase(from, caret_ - from);
    caret_ = from;
    Changed();
}

void InputField::EraseAfter() {
    // With everything selected, both erase keys do the same: clear the text.
    if (allSelected_) {
        EraseBefore();
        return;
    }
    if (caret_ >= text.size()) {
        return;
    }
    text.erase(caret_, NextBoundary(text, caret_) - caret_);
    Changed();
}

void InputField::ShowText() {
    if (Text* shown = textComponent.Get()) {
        shown->text = text;
    }
    if (Text* hint = placeholder.Get()) {
        hint->SetEnabled(text.empty());
    }
}

void InputField::OnUpdate() {
    // Code may have assigned a shorter text since the last frame; an offset past the end would
    // make the string functions throw.
    caret_ = std::min(caret_, text.size());
    if (!focused_) {
        // Shows text that was assigned directly, which does not pass through Changed.
        ShowText();
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const InputSystem* input = GetWorld().FindSystem<InputSystem>();
    if (input == nullptr) {
        return;
    }
    const bool control = (input->KeyModifiers() & (kModifierControl | kModifierGui)) != 0;
    for (const TextEdit& edit : input->TextEdits()) {
        if (edit.key == Key::Unknown) {
            // Text typed with control or the GUI key held is dropped, so that select-all does not
            // also insert a letter.
            if (!control) {
                Insert(edit.text);
            }
            continue;
        }
        switch (edit.key) {
        case Key::Backspace:
            EraseBefore();
            break;
        case Key::Delete:
            EraseAfter();
            break;
        case Key::Left:
            // With everything selected, left goes to the start and right to the end, without
            // stepping over a character.
            caret_ = allSelected_ ? 0 : PreviousBoundary(text, caret_);
            allSelected_ = false;
            break;
        case Key::Right:
            caret_ = allSelected_ ? text.size() : NextBoundary(text, caret_);
            allSelected_ = false;
            break;
        case Key::Home:
            SetCaretPosition(0);
            break;
        case Key::End:
            SetCaretPosition(text.size());
            break;
        case Key::A:
            if (control) {
                SelectAll();
            }
            break;
        case Key::Return:
        case Key::KeypadEnter:
        case Key::Escape:
            ShowText();
            // The edit ends before the selection is cleared, so a resulting OnDeselect finds the
            // field unfocused and does not end it twice. Escape keeps the entered text, like
            // return, and the frame's remaining edits are skipped.
            DeactivateInputField();
            if (UiSystem* system = GetWorld().FindSystem<UiSystem>();
                system != nullptr && system->Selected() == &GetObject()) {
                system->SetSelected(nullptr);
            }
            return;
        default:
            break;
        }
    }
    ShowText();
}

void InputField::DrawOverlay(UiDrawContext& context) {
    if (!focused_) {
        return;
    }
    Text* shown = textComponent.Get();
    if (shown == nullptr || !shown->IsActiveAndEnabled()) {
        return;
    }
    const RectTransform* rt = shown->GetRectTransform();
    TextRenderer* renderer = context.system.TextFor(shown->font);
    if (rt == nullptr || renderer == nullptr) {
        return;
    }
    const float pixelScale = std::max(rt->LocalToScreen().Scale(), 1e-4f);
    TextStyle style;
    style.bold = shown->bold;
    style.richText = false;
    style.pixelSize =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(shown->fontSize) * pixelScale)), 1, 512);
    const Rect r = rt->GetRect();
    // Measuring happens in screen pixels; dividing by pixelScale returns to the canvas units of
    // the rectangle.
    const float fullWidth = renderer->Measure(text, style).x / pixelScale;
    const float lineHeight = static_cast<float>(style.pixelSize) * 1.2f / pixelScale;
    const int column = static_cast<int>(shown->alignment) % 3;
    const int row = static_cast<int>(shown->alignment) / 3;
    const float left = column == 0 ? r.x : column == 1 ? r.x + (r.w - fullWidth) * 0.5f : r.x + r.w - fullWidth;
    // This is the upper edge of the line, with y growing upwards. In a rectangle from 0 to 40 with
    // a line height of 20, the middle row gives 30, so the line spans 10 to 30.
    const float top = row == 0 ? r.y + r.h : row == 1 ? r.y + (r.h + lineHeight) * 0.5f : r.y + lineHeight;
    context.renderer.SetTransform(rt->LocalToScreen());
    if (AllSelected()) {
        Color highlight = selectionColor;
        highlight.a *= context.alpha;
        context.renderer.FillRect({left, top - lineHeight, fullWidth, lineHeight}, highlight);
        return;
    }
    const double elapsed = context.system.Now() - focusTime_;
    // The caret shows during the first half of each period: at 0.85 blinks per second, about 0.59
    // of every 1.18 seconds. A rate of zero or less keeps it steady.
    const bool visible = caretBlinkRate <= 0.0f || std::fmod(elapsed * caretBlinkRate, 1.0) < 0.5;
    if (!visible) {
        return;
    }
    const float before =
        caret_ == 0 ? 0.0f : renderer->Measure(std::string_view(text).substr(0, caret_), style).x / pixelScale;
    Color caret = caretColor;
    caret.a *= context.alpha;
    context.renderer.FillRect({left + before, top - lineHeight, caretWidth, lineHeight}, caret);
}

} // namespace engine
