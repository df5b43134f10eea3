// The definitions Car, Seg and Split.
#pragma once

#include "annotation_language/lexer.h"
#include "drawing/annotations/records.h"

namespace velmira::annotation_language {

drawing::CarAnnotation carAnnotationParser(TokenParser& in);
drawing::SegAnnotation segAnnotationParser(TokenParser& in);
drawing::SplitAnnotation splitAnnotationParser(TokenParser& in);

} // namespace velmira::annotation_language
