#!/usr/bin/env python3
"""The form table generator: what it carries from a Designer file, and the
layouts it refuses because one backend would show them differently.

    ui_to_form_table_test.py path/to/toolkit/ui_to_form_table.py path/to/Unit1.ui
"""
import importlib
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR, UNIT1 = sys.argv[1], sys.argv[2]
del sys.argv[1:3]

# The generator is imported from its own folder, as the build runs it.
sys.path.insert(0, os.path.dirname(os.path.abspath(GENERATOR)))
generator = importlib.import_module("ui_to_form_table")

with open(UNIT1, encoding="utf-8") as f:
    UNIT1_TEXT = f.read()


def convert_text(text):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "Form.ui")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return generator.convert(path)


class CarriedTest(unittest.TestCase):
    def test_unit1_gives_each_control_in_creation_order(self):
        table = convert_text(UNIT1_TEXT)
        order = [name for name in ("Bevel1", "Label3", "Button1", "Edit1", "Button2")]
        positions = [table.index(f'"{name}", {{') for name in order]
        self.assertEqual(positions, sorted(positions))
        self.assertIn('kLabel, "Label3", {8, 64, 251, 19}, "количество шифруемых символов", true, '
                      '{"Times New Roman", 16, true, false, true,', table)
        self.assertIn('"TForm1", "Form1", "тарвилон",\n    ":/tarvilon.png", 388, 264, 313, 91,', table)

    def test_texts_are_quoted_for_cpp(self):
        text = UNIT1_TEXT.replace("шифровать</string>", 'a "quoted" \\ text</string>', 1)
        self.assertIn(r'"a \"quoted\" \\ text"', convert_text(text))

    def test_the_charset_is_carried(self):
        self.assertIn('"Times New Roman", 16, true, false, true, tarvilon::toolkit::TCharset::kRussian,',
                      convert_text(UNIT1_TEXT))
        text = UNIT1_TEXT.replace('<string notr="true">Russian</string>', '<string notr="true">Default</string>', 1)
        self.assertIn('"Times New Roman", 16, true, false, true, tarvilon::toolkit::TCharset::kDefault,',
                      convert_text(text))

    def test_the_family_kind_is_carried_and_goes_with_the_family(self):
        kind = "tarvilon::toolkit::TFontKind::"
        table = convert_text(UNIT1_TEXT)
        self.assertIn(f'{{"Times New Roman", 16, true, false, true, tarvilon::toolkit::TCharset::kRussian, '
                      f'{kind}kSerif}}', table)
        self.assertIn(f'"", false, {{"MS Sans Serif", 11, false, false, false, '
                      f'tarvilon::toolkit::TCharset::kDefault, {kind}kSansSerif}}', table)
        # A control's font without a family of its own has the window font's
        # family, and its kind.
        text = UNIT1_TEXT.replace("<family>Times New Roman</family>", "", 1)
        start = text.index('<property name="fontFamilyKind" stdset="0">\n    <string notr="true">Serif')
        text = text[:start] + text[text.index("</property>", start) + len("</property>"):]
        self.assertIn(f'{{"MS Sans Serif", 16, true, false, true, tarvilon::toolkit::TCharset::kRussian, '
                      f'{kind}kSansSerif}}', convert_text(text))

    def test_no_tab_stops_and_no_connections_give_empty_spans(self):
        text = UNIT1_TEXT
        for block in ("tabstops", "connections"):
            start, end = text.index(f"<{block}>"), text.index(f"</{block}>") + len(block) + 3
            text = text[:start] + text[end:]
        table = convert_text(text)
        self.assertIn("std::span<const std::string_view> kTabOrder{};", table)
        self.assertIn("std::span<const tarvilon::toolkit::TConnectionLayout> kConnections{};", table)


class RefusedTest(unittest.TestCase):
    CASES = [
        ("an unknown property",
         ('<property name="maxLength">', '<property name="readOnly"><bool>true</bool></property>\n'
                                         '   <property name="maxLength">'),
         "Edit1: the property readOnly is not one the form table carries"),
        ("a bevel of another shape",
         ("<enum>QFrame::Panel</enum>", "<enum>QFrame::Box</enum>"),
         "Bevel1: frameShape must be QFrame::Panel"),
        ("an edit box with a length limit",
         ("<number>2147483647</number>", "<number>10</number>"),
         "Edit1: maxLength must be 2147483647"),
        ("a control the toolkit lacks",
         ('class="QLineEdit"', 'class="QSpinBox"'),
         "Edit1: a QSpinBox is not a control the toolkit has"),
        ("another cursor",
         ("PointingHandCursor", "WaitCursor"),
         "Button1: the cursor WaitCursor is not one the toolkit has"),
        ("a font size in points",
         ("<family>Palatino Linotype</family>", "<family>Palatino Linotype</family><pointsize>14</pointsize>"),
         "Button1: the font's pointsize is not one the form table carries"),
        ("a tab stop of no control",
         ("<tabstop>Edit1</tabstop>", "<tabstop>Edit9</tabstop>"),
         "the tab stop Edit9 is no control of the form"),
        ("another signal",
         ("<signal>clicked()</signal>", "<signal>pressed()</signal>"),
         "Button1.pressed() -> Form1.Button1Click(): only a click"),
        ("an unknown charset",
         ('<string notr="true">Russian</string>', '<string notr="true">Greek</string>'),
         "Label3: fontCharset Greek is not one of Default, Russian"),
        ("an unknown family kind",
         ('<string notr="true">Serif</string>', '<string notr="true">Monospace</string>'),
         "Label3: fontFamilyKind Monospace is not one of Serif, SansSerif"),
        ("a family without its kind",
         ('<property name="fontFamilyKind" stdset="0">\n   <string notr="true">SansSerif</string>\n  </property>\n',
          ""),
         "Form1: the font MS Sans Serif needs its fontFamilyKind (Serif, SansSerif)"),
        ("a kind without a family",
         ("<family>Times New Roman</family>", ""),
         "Label3: fontFamilyKind without a family of its own"),
    ]

    def test_cases(self):
        for name, (old, new), message in self.CASES:
            with self.subTest(name):
                self.assertIn(old, UNIT1_TEXT)
                with self.assertRaises(generator.LayoutError) as raised:
                    convert_text(UNIT1_TEXT.replace(old, new, 1))
                self.assertIn(message, str(raised.exception))

    def test_the_program_fails_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            ui = os.path.join(folder, "Form.ui")
            with open(ui, "w", encoding="utf-8") as f:
                f.write(UNIT1_TEXT.replace('class="QLineEdit"', 'class="QSpinBox"'))
            out = os.path.join(folder, "form_Form.h")
            run = subprocess.run([sys.executable, GENERATOR, ui, out], capture_output=True, text=True,
                                 timeout=30)
            self.assertEqual(run.returncode, 1)
            self.assertIn("ui_to_form_table: Form.ui: Edit1:", run.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
