#pragma once

#include "engine/core/color.h"
#include "engine/scene/event_list.h"
#include "engine/ui/selectable.h"

#include <string>

namespace engine {

class Text;
struct UiDrawContext;

/// A one-line text entry: a press focuses it (selecting all of its text), typing replaces the selection or inserts
/// at the caret, backspace, delete, arrows, home and end edit, return or a press elsewhere ends the edit.
class InputField : public Selectable {
public:
    std::string text;                               ///< The entered text (UTF-8).
    Ref<Text> textComponent;                        ///< Shows the text.
    Ref<Text> placeholder;                          ///< Shown while the text is empty.
    int characterLimit = 0;                         ///< Most characters kept; 0 for no limit.
    bool selectAllOnFocus = true;                   ///< Focusing selects the whole text.
    float caretBlinkRate = 0.85f;                   ///< Caret blinks per second.
    float caretWidth = 2.0f;                        ///< Caret width in canvas units.
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};       ///< Caret colour.
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.6f}; ///< Highlight of selected text.
    EventList onValueChanged;                       ///< Run after every change of the text.
    EventList onEndEdit;                            ///< Run when editing ends.

    /// True while the field takes typing.
    bool IsFocused() const { return focused_; }
    /// Starts editing (selects all when selectAllOnFocus).
    void ActivateInputField();
    /// Ends editing and runs onEndEdit.
    void DeactivateInputField();
    /// Selects the whole text; typing replaces it.
    void SelectAll();
    /// True while the whole text is selected.
    bool AllSelected() const { return allSelected_ && !text.empty(); }
    /// Caret position as a byte offset at a character boundary.
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t position);
    /// Draws the caret or the selection highlight over the text (the user-interface system calls it).
    void DrawOverlay(UiDrawContext& context);

    void OnPointerClick(const PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Insert(const std::string& typed);
    void EraseBefore();
    void EraseAfter();
    void Changed();
    void ShowText();

    bool focused_ = false;
    bool allSelected_ = false;
    size_t caret_ = 0;
    double focusTime_ = 0.0;
};

/// Number of UTF-8 characters in text.
size_t Utf8Length(const std::string& text);

} // namespace engine
