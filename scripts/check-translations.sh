#!/usr/bin/env bash
# Fails when a text the user reads escapes translation:
#  - the catalogues in translations/ lack a text of the sources (run the update_translations target);
#  - a German or French text is unfinished or untranslated, or drops a placeholder of its source;
#  - an English plural text lacks its forms ("%n message" / "%n messages");
#  - a view hands a bare string literal with letters to a setter, constructor or dialog that shows it.
# Prints the number of texts and the share translated in each language.
#
# check-translations.sh [FOLDER]: with a folder (such as src/KaploApp/Views/Desk) or a file, checks only
# the texts and the sources below it. lupdate writes into temporary copies of the catalogues, never the tree's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scope=${1:-}
if [ -n "$scope" ]; then
  scope=${scope%/}
  [ -e "$scope" ] || { echo "check-translations: no folder or file $scope" >&2; exit 2; }
  source_folders=("$scope")
else
  source_folders=(src/KaploCore src/KaploApp)
fi

lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
work=$(mktemp -d /tmp/fennowick-translations.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The include folders let lupdate see each class's namespace, as the build's target does.
{
  printf -- '-I%s\n' "$root/src/KaploApp" "$root/src/KaploCore"
  find "${source_folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort
} >"$work/sources.lst"
cp translations/fennowick_*.ts "$work/"
# The same options as the update_translations target, so that both see the same texts.
"$lupdate" -no-obsolete -locations none "@$work/sources.lst" -ts "$work"/fennowick_*.ts >"$work/lupdate.log" 2>&1 \
  || { cat "$work/lupdate.log"; exit 1; }

/usr/bin/python3 - "$work" "$scope" "$root" <<'PYTHON'
import os
import re
import sys
import xml.etree.ElementTree as ET

work, scope, root = sys.argv[1:4]
failures = []

# lupdate says per catalogue how many texts of the sources it did not find in it.
log = open(os.path.join(work, "lupdate.log"), encoding="utf-8").read()
for name, new in re.findall(r"Updating '[^']*?(fennowick_\w+)\.ts'\.\.\.\s+Found \d+ source text\(s\) \((\d+) new", log):
    if int(new):
        failures.append(f"translations/{name}.ts lacks {new} text(s) of the sources: "
                        "run `cmake --build build --target update_translations`")
for warning in re.findall(r"^.*(?:warning|Cannot invoke|lacks Q_OBJECT).*$", log, re.M):
    failures.append("lupdate: " + warning.strip())

placeholder = re.compile(r"%(?:L?n|L?\d+)")

def forms(message):
    translation = message.find("translation")
    if message.get("numerus") == "yes":
        return translation, [form.text or "" for form in translation.findall("numerusform")]
    return translation, [translation.text or ""]

def catalogue(language):
    return ET.parse(os.path.join(work, f"fennowick_{language}.ts")).getroot()

total = 0
for language in ("de", "fr"):
    done = 0
    messages = [(context.findtext("name"), message) for context in catalogue(language).iter("context")
                for message in context.iter("message")]
    total = len(messages)
    for context, message in messages:
        source = message.findtext("source")
        translation, texts = forms(message)
        unfinished = translation.get("type") in ("unfinished", "vanished", "obsolete")
        if unfinished or not all(text.strip() for text in texts):
            failures.append(f"{language}: untranslated in {context}: {source!r}")
            continue
        wanted = sorted(set(placeholder.findall(source)))
        for text in texts:
            # A singular form may spell the number out ("a message"), so %n may be missing there only.
            missing = [p for p in wanted if p not in text and not (p.endswith("n") and len(texts) > 1)]
            if missing:
                failures.append(f"{language}: {context}: {source!r} loses {' '.join(missing)} in {text!r}")
        done += 1
    share = 100.0 * done / total if total else 100.0
    print(f"{language}: {done} of {total} texts translated ({share:.1f}%)")

plurals = missing_forms = 0
for context in catalogue("en").iter("context"):
    for message in context.iter("message"):
        if message.get("numerus") != "yes":
            continue
        plurals += 1
        translation, texts = forms(message)
        if translation.get("type") == "unfinished" or len(texts) < 2 or not all(t.strip() for t in texts):
            missing_forms += 1
            failures.append(f"en: plural text without its forms in {context.findtext('name')}: "
                            f"{message.findtext('source')!r}")
print(f"en: {plurals - missing_forms} of {plurals} plural texts with their forms")
print(f"texts: {total}")

# Bare literals given to what shows a text: a setter, a constructor or a dialog of Qt's that shows its text
# argument. A literal inside a nested call (an icon's name, tr() itself) belongs to that call; a literal at
# the top level of the arguments, bare or in QStringLiteral() and its kind, is shown as it is.
setters = (r"setText|setWindowTitle|setToolTip|setPlaceholderText|setStatusTip|setWhatsThis|setAccessibleName"
           r"|setAccessibleDescription|addAction|addMenu|setTabText|addTab|insertTab|setTitle|setLabelText"
           r"|setInformativeText|setDetailedText|setButtonText|addButton|setWindowIconText|showMessage")
widgets = r"QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|QAction|QToolButton|QMenu|QMessageBox|QProgressDialog|QToolBar"
call = re.compile(rf"(?:(?<![\w:])(?:{setters})|\bnew\s+(?:{widgets})|\bQMessageBox::(?:information|warning|critical|question|about))\s*\(")
wrapper = re.compile(r"(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromUtf8|QString::fromLatin1)\s*\(\s*(\"[^\"]*\")\s*\)|u?(\"[^\"]*\")(?:_s|_qs)?")
nested = re.compile(r"([A-Za-z_][\w:]*\s*(?:<[^<>()]*>)?\s*)?\(([^()]*)\)")

def masked(text):
    """The source with comments blanked and each literal's content replaced by 'a' (it holds letters) or
    '0', so that parentheses inside texts no longer count; offsets stay those of the file."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24]) if not text[i - 1:i].isalnum() else None
        if raw:
            j = text.find(")" + raw.group(1) + '"', i + raw.end())
            j = n if j < 0 else j + len(raw.group(1)) + 2
            out.append('"' + "0" * (j - i - 2) + '"'); i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            content = text[i + 1:j]
            fill = "a" if c == '"' and re.search(r"[A-Za-z]", content) else "0"
            out.append(c + fill * len(content) + text[j:j + 1]); i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i); j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2); j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        else:
            out.append(c); i += 1
    return "".join(out)

def argument_end(text, start):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            if depth == 0:
                return i
            depth -= 1
    return len(text)

def bare_literals(arguments):
    """Offsets within `arguments` of the literals with letters left at its top level."""
    def keep_in_place(m):
        group = 1 if m.group(1) else 2
        return " " * (m.start(group) - m.start()) + m.group(group) + " " * (m.end() - m.end(group))
    flat = wrapper.sub(keep_in_place, arguments)
    while True:
        # A named call goes whole; a plain group of parentheses keeps what it holds.
        reduced = nested.sub(lambda m: " " * len(m.group(0)) if m.group(1) and m.group(1).strip()
                             else " " + m.group(2) + " ", flat)
        if reduced == flat:
            break
        flat = reduced
    return [m.start() for m in re.finditer(r'"a+"', flat)]

def scanned_files():
    for folder in [scope] if scope else ["src/KaploApp", "src/KaploCore"]:
        if os.path.isfile(os.path.join(root, folder)):
            yield os.path.join(root, folder)
        for directory, _, names in sorted(os.walk(os.path.join(root, folder))):
            yield from (os.path.join(directory, name) for name in sorted(names) if name.endswith((".cpp", ".h")))

for path in scanned_files():
    original = open(path, encoding="utf-8").read()
    text = masked(original)
    for match in call.finditer(text):
        end = argument_end(text, match.end())
        for offset in bare_literals(text[match.end():end]):
            position = match.end() + offset
            line = text.count("\n", 0, position) + 1
            quoted = original[position:original.index('"', position + 1) + 1]
            # A name in lower case with dots ("tray.and.arrow.down", "star") is a symbol or a key.
            if re.fullmatch(r'"[a-z0-9._-]+"', quoted):
                continue
            # An example address or link reads the same in every language, and markup around
            # placeholders holds no words.
            if re.fullmatch(r'"(?:https?://\S+|[\w.+-]+@[\w.-]+)"', quoted) or re.fullmatch(
                r'"(?:\s|<[^<>]*>|%\d+)*"', quoted
            ):
                continue
            failures.append(f"{os.path.relpath(path, root)}:{line}: untranslated text {quoted}")

for failure in failures:
    print(failure)
if failures:
    print(f"check-translations: {len(failures)} problem(s)" + (f" below {scope}" if scope else ""))
    sys.exit(1)
print("check-translations: every text is translated" + (f" below {scope}" if scope else ""))
PYTHON
