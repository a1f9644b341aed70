#!/usr/bin/env python3
"""Turns a form's Qt Designer file into the constant table (form_layout.h)
that the window backends build the form from. Runs on the build host at build
time, also when the program is cross-built.

    ui_to_form_table.py Unit1.ui form_Unit1.h

The header defines namespace form_<stem> with kLayout. Every property of the
file must be one the table carries, or one whose value is what the toolkit
does for every control of that kind anyway (a bevel is a lowered box, an edit
box has no length limit, ...). Anything else stops the build with the file,
the control and the property named, so the two backends can never drift
apart over a property one of them would ignore.
"""
import os
import sys
import xml.etree.ElementTree as ET

KINDS = {"QFrame": "kBevel", "QLabel": "kLabel", "QPushButton": "kButton", "QLineEdit": "kEdit"}

# Properties with the one value the toolkit gives every control of the kind.
FIXED = {
    "form": {"windowOpacity": "1.000000000000000"},
    "QFrame": {"frameShape": "QFrame::Panel", "frameShadow": "QFrame::Sunken", "lineWidth": "1"},
    "QLabel": {"textFormat": "Qt::PlainText"},
    "QPushButton": {"autoDefault": "true", "default": "false"},
    "QLineEdit": {"maxLength": "2147483647"},
}
CARRIED = {
    "form": {"geometry", "framePosition", "windowTitle", "windowIcon", "font", "fontPixelSize", "fontCharset",
             "fontFamilyKind"},
    "QFrame": {"geometry"},
    "QLabel": {"geometry", "font", "fontPixelSize", "fontCharset", "fontFamilyKind", "autoSize", "text", "buddy"},
    "QPushButton": {"geometry", "font", "fontPixelSize", "fontCharset", "fontFamilyKind", "cursor", "text"},
    "QLineEdit": {"geometry", "text"},
}
CURSORS = {"ArrowCursor": "false", "PointingHandCursor": "true"}
CHARSETS = {"Default": "kDefault", "Russian": "kRussian"}
# The kind of face a family is; a font that names a family names its kind too,
# so that a system without the face puts in one of the same kind.
FAMILY_KINDS = {"Serif": "kSerif", "SansSerif": "kSansSerif"}


class LayoutError(Exception):
    pass


def value_text(prop):
    """The text of a simple property value: <string>, <number>, <bool>, <enum>, ..."""
    child = prop[0] if len(prop) else None
    if child is None:
        return ""
    return (child.text or "").strip() if child.tag != "string" else (child.text or "")


def properties(widget, kind, where):
    props = {}
    for prop in widget.findall("property"):
        name = prop.get("name")
        fixed = FIXED.get(kind, {})
        if name in fixed:
            if value_text(prop) != fixed[name]:
                raise LayoutError(f"{where}: {name} must be {fixed[name]}, the toolkit's only one")
            continue
        if name not in CARRIED[kind]:
            raise LayoutError(f"{where}: the property {name} is not one the form table carries")
        props[name] = prop
    return props


def rect(prop, where):
    r = prop.find("rect")
    if r is None:
        raise LayoutError(f"{where}: geometry without a rect")
    return tuple(int(r.findtext(k)) for k in ("x", "y", "width", "height"))


def font(props, where, default_family="", default_kind="kAny"):
    f = props.get("font")
    fam, bold, italic, underline = default_family, "false", "false", "false"
    kind = default_kind
    names_family = False
    if f is not None:
        node = f.find("font")
        for child in node:
            if child.tag == "family":
                fam = child.text or ""
                names_family = True
            elif child.tag in ("bold", "italic", "underline"):
                value = (child.text or "").strip()
                if child.tag == "bold":
                    bold = value
                elif child.tag == "italic":
                    italic = value
                else:
                    underline = value
            else:
                raise LayoutError(f"{where}: the font's {child.tag} is not one the form table carries"
                                  " (the height is fontPixelSize)")
    size_prop = props.get("fontPixelSize")
    size = int(value_text(size_prop)) if size_prop is not None else 0
    charset_prop = props.get("fontCharset")
    charset = value_text(charset_prop) if charset_prop is not None else "Default"
    if charset not in CHARSETS:
        raise LayoutError(f"{where}: fontCharset {charset} is not one of {', '.join(CHARSETS)}")
    kind_prop = props.get("fontFamilyKind")
    if kind_prop is not None:
        if not names_family:
            raise LayoutError(f"{where}: fontFamilyKind without a family of its own")
        if value_text(kind_prop) not in FAMILY_KINDS:
            raise LayoutError(f"{where}: fontFamilyKind {value_text(kind_prop)} is not one of "
                              f"{', '.join(FAMILY_KINDS)}")
        kind = FAMILY_KINDS[value_text(kind_prop)]
    elif names_family:
        raise LayoutError(f"{where}: the font {fam} needs its fontFamilyKind ({', '.join(FAMILY_KINDS)})")
    return fam, size, bold, italic, underline, CHARSETS[charset], kind


def cpp_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20:
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def font_cpp(f):
    fam, size, bold, italic, underline, charset, kind = f
    return (f"{{{cpp_string(fam)}, {size}, {bold}, {italic}, {underline}, "
            f"tarvilon::toolkit::TCharset::{charset}, tarvilon::toolkit::TFontKind::{kind}}}")


def array(element, name, rows):
    """A constant array of the rows; an empty span where there are none (C++ has no empty arrays)."""
    if not rows:
        return [f"inline constexpr std::span<const {element}> {name}{{}};"]
    return [f"inline constexpr {element} {name}[] = {{"] + [f"    {r}," for r in rows] + ["};"]


def convert(ui_path):
    source = os.path.basename(ui_path)
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    if form is None:
        raise LayoutError(f"{source}: no form widget")
    form_where = f"{source}: {form.get('name')}"
    fprops = properties(form, "form", form_where)
    x, y, width, height = rect(fprops["geometry"], form_where)
    if (x, y) != (0, 0):
        raise LayoutError(f"{form_where}: the form's geometry is its client area at (0, 0); "
                          "where it appears is framePosition")
    pos = fprops.get("framePosition")
    left, top = (int(pos.find("point").findtext("x")), int(pos.find("point").findtext("y"))) \
        if pos is not None else (0, 0)
    caption = value_text(fprops["windowTitle"]) if "windowTitle" in fprops else ""
    icon = ""
    if "windowIcon" in fprops:
        icon = (fprops["windowIcon"].find("iconset").findtext("normaloff") or "").strip()
    window_font = font(fprops, form_where)

    controls = []
    for widget in form.findall("widget"):
        cls, name = widget.get("class"), widget.get("name")
        where = f"{source}: {name}"
        if cls not in KINDS:
            raise LayoutError(f"{where}: a {cls} is not a control the toolkit has")
        if widget.find("widget") is not None or widget.find("layout") is not None:
            raise LayoutError(f"{where}: controls do not hold controls")
        props = properties(widget, cls, where)
        if "geometry" not in props:
            raise LayoutError(f"{where}: no geometry")
        bounds = rect(props["geometry"], where)
        own_font = "font" in props or "fontPixelSize" in props
        if own_font and not ("font" in props and "fontPixelSize" in props):
            raise LayoutError(f"{where}: a font of its own needs both font and fontPixelSize")
        f = font(props, where, window_font[0], window_font[6]) if own_font else window_font
        cursor = "false"
        if "cursor" in props:
            shape = (props["cursor"].findtext("cursorShape") or "").strip()
            if shape not in CURSORS:
                raise LayoutError(f"{where}: the cursor {shape} is not one the toolkit has")
            cursor = CURSORS[shape]
        auto_size = value_text(props["autoSize"]) if "autoSize" in props else "false"
        if auto_size == "true" and cls != "QLabel":
            raise LayoutError(f"{where}: only a label sizes itself")
        text = value_text(props["text"]) if "text" in props else ""
        buddy = value_text(props["buddy"]) if "buddy" in props else ""
        controls.append((KINDS[cls], name, bounds, text, "true" if own_font else "false", f, cursor, auto_size,
                         buddy))

    names = {c[1] for c in controls}
    for c in controls:
        if c[8] and c[8] not in names:
            raise LayoutError(f"{source}: {c[1]}: the buddy {c[8]} is no control of the form")
    tab_order = [t.text for t in root.findall("tabstops/tabstop")]
    for t in tab_order:
        if t not in names:
            raise LayoutError(f"{source}: the tab stop {t} is no control of the form")
    connections = []
    for c in root.findall("connections/connection"):
        sender, signal = c.findtext("sender"), c.findtext("signal")
        receiver, slot = c.findtext("receiver"), c.findtext("slot")
        if sender not in names:
            raise LayoutError(f"{source}: the connection's sender {sender} is no control of the form")
        if signal != "clicked()" or receiver != form.get("name") or not slot.endswith("()"):
            raise LayoutError(f"{source}: {sender}.{signal} -> {receiver}.{slot}: only a click "
                              "bound to a handler of the form is a connection the table carries")
        connections.append((sender, slot[:-2]))

    stem = os.path.splitext(source)[0]
    out = [
        "#pragma once",
        f"// Generated from {source} by toolkit/ui_to_form_table.py at build time; do not edit.",
        "",
        "#include <span>",
        "#include <string_view>",
        "",
        '#include "toolkit/form_layout.h"',
        "",
        f"namespace form_{stem} {{",
        "",
    ]
    out += array("tarvilon::toolkit::TControlLayout", "kControls", [
        f"{{tarvilon::toolkit::TControlKind::{kind}, {cpp_string(name)}, "
        f"{{{cx}, {cy}, {cw}, {ch}}}, {cpp_string(text)}, {own}, {font_cpp(f)}, {cursor}, {auto}, "
        f"{cpp_string(buddy)}}}"
        for kind, name, (cx, cy, cw, ch), text, own, f, cursor, auto, buddy in controls])
    out.append("")
    out += array("std::string_view", "kTabOrder", [cpp_string(t) for t in tab_order])
    out.append("")
    out += array("tarvilon::toolkit::TConnectionLayout", "kConnections",
                 [f"{{{cpp_string(s)}, {cpp_string(h)}}}" for s, h in connections])
    out += [
        "",
        "inline constexpr tarvilon::toolkit::TFormLayout kLayout{",
        f"    {cpp_string(form.get('class'))}, {cpp_string(form.get('name'))}, {cpp_string(caption)},",
        f"    {cpp_string(icon)}, {left}, {top}, {width}, {height},",
        f"    {font_cpp(window_font)},",
        "    kControls, kTabOrder, kConnections,",
        "};",
        "",
        f"}}  // namespace form_{stem}",
        "",
    ]
    return "\n".join(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        table = convert(argv[1])
    except (LayoutError, ET.ParseError) as failure:
        sys.stderr.write(f"ui_to_form_table: {failure}\n")
        return 1
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(table)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
