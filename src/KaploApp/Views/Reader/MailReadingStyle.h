#pragma once

#include <QString>

class QPalette;

namespace kaplo {

// Whether the mail sets a colour of its own anywhere: a text or background colour in its CSS, or a
// colour attribute (bgcolor, a font's color, the body's text and link colours).
[[nodiscard]] bool setsOwnColors(const QString& html);

// Whether the mail says it reads well on a dark ground: a color-scheme, in a meta element or its CSS,
// that names dark.
[[nodiscard]] bool declaresDarkSupport(const QString& html);

// Whether the mail is shown in its own light scheme on a light ground under this palette: a dark
// reader would otherwise put its light text on the light grounds the mail chose (a newsletter's white
// table with the text colour left to the reader reads white on white).
[[nodiscard]] bool keepsOwnLightScheme(const QString& html, const QPalette& palette);

// Every style block put into the document of a mail: the reader's typography in the palette's colours,
// or in light ones on a light ground when the mail keeps its own light scheme; the layout fixes every
// mail gets; and, while remote content is blocked, the room of the images that will not load.
[[nodiscard]] QString mailStyleBlocks(const QString& html, const QPalette& palette, bool allowRemoteContent);

}  // namespace kaplo
