#pragma once
// Right-to-left text made ready to draw left to right: each line (split at '\n') is shaped
// (Arabic letters become their joined presentation forms) and put in display order by the
// Unicode bidirectional algorithm with a right-to-left paragraph, so that the renderer, which
// draws glyphs left to right, shows it as a reader of that language expects. Left-to-right runs
// inside keep their own order. A markup tag ("<color=#FF0000>") takes no part in the ordering:
// it lands where the text it stands by lands, written backwards as a reversed line would hold it
// (the game's colour-tag repair turns colour tags round again). Tag bytes are kept as they are;
// only text outside tags is shaped.
#include <string>
#include <string_view>

namespace eng::loc {

std::string ShapeRightToLeft(std::string_view utf8);

}  // namespace eng::loc
