#pragma once

#include <QColor>
#include <QString>

class QPalette;

namespace kaplo {

// Whether the mail sets a colour of its own anywhere: a text, fill or background colour in its CSS
// (-webkit-text-fill-color and an SVG fill paint text as surely as color does), or a colour attribute
// (bgcolor, a font's color, an SVG fill, the body's text and link colours).
[[nodiscard]] bool setsOwnColors(const QString& html);

// Whether the mail says it reads well on a dark ground: a color-scheme, in a meta element or its CSS,
// that names dark, or rules for a dark preference.
[[nodiscard]] bool declaresDarkSupport(const QString& html);

// Whether the mail is shown in its own light scheme, whatever the reader's: it sets colours of its own
// and does not say it reads well on a dark ground. Its text and its grounds then all come from the mail
// and the engine's light defaults, never half from the reader: a newsletter's white table with its text
// colour left to a dark reader would read white on white, a dark newsletter's light text on a light
// reader's ground the same.
[[nodiscard]] bool keepsOwnLightScheme(const QString& html);

// The colour under the mail's document where the mail paints none: white under a mail in its own light
// scheme, else none, and the reader's ground shows.
[[nodiscard]] QColor mailGround(const QString& html);

// The mail as the reader loads it. A mail that reads well on a dark ground gets the rules it wrote for
// the palette's scheme: its "prefers-color-scheme" conditions are read as the palette is light or dark.
[[nodiscard]] QString withReaderColorScheme(const QString& html, const QPalette& palette);

// Every style block put into the document of a mail: the reader's typography; the palette's text and
// link colours and scheme unless the mail keeps its own light scheme, which are then the engine's light
// ones; the layout fixes every mail gets; and, while remote content is blocked, the room of the images
// that will not load. The reader's colours weigh least of all: any colour the mail sets on its body or
// anything in it, by rule or attribute, comes first.
[[nodiscard]] QString mailStyleBlocks(const QString& html, const QPalette& palette, bool allowRemoteContent);

}  // namespace kaplo
