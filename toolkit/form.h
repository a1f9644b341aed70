#pragma once
// A top-level window built from a stored layout (a Qt Designer form).
//
// uic sets up what Qt's widgets have properties for. The rest of the layout is
// kept in the .ui as dynamic properties, which CompleteCreation applies:
// - "fontPixelSize" (int) on the form: the window font's character height in
//   pixels; on a control: the height of the font it sets itself. Designer
//   fonts know only point sizes, and the layout is designed in pixels.
// - "autoSize" (bool) on a label: it sizes itself to its text.
// - "framePosition" (QPoint) on the form: the outer top left corner of the
//   window, at every start.
// CompleteCreation also applies the layout scaling rule (layout_scale.h) and
// gives the form its background, system colour 28 (system_colours.h), which
// it keeps in step with the user's palette.

#include <QWidget>

#include "toolkit/layout_scale.h"

namespace tarvilon::toolkit {

inline constexpr char kFontPixelSizeProperty[] = "fontPixelSize";
inline constexpr char kAutoSizeProperty[] = "autoSize";
inline constexpr char kFramePositionProperty[] = "framePosition";

enum class TBorder {
    kResizable,
    // One fixed size; a title bar with the system menu, minimize and close,
    // but no maximize.
    kSingleFixed,
};

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    // Call once, at the end of the derived constructor, after setupUi.
    void CompleteCreation(TBorder border);

    void changeEvent(QEvent* event) override;

private:
    void ApplyFontsAndScale();
    void ApplyBorder(TBorder border);
    void FollowPalette();

    bool followingPalette_ = false;
};

}  // namespace tarvilon::toolkit
