// The frame around an XML scene archive: the prolog and the
// <boost_serialization> element that Boost's XML reader would parse itself.
//
// Boost's xml_iarchive accepts any library version in the header, and it
// parses the closing </boost_serialization> in its destructor, where a missing
// tag becomes a throw during destruction: std::terminate. So our loader opens
// the archive without a header and checks the frame here instead, before and
// after Boost reads the root. The root's start tag is checked too: its class
// number is taken by Boost as an index without a bound.
#pragma once
#include <cstddef>
#include <string>

struct XmlArchiveHead {
  std::size_t rootStart = 0;    // offset of the '<' of the root element
  unsigned libraryVersion = 0;  // the version attribute, 3 to 18
};

// 0 when the bytes start with a well-formed prolog, DOCTYPE, archive element and
// a root start tag of class 0; otherwise 1 and the reason in error.
int readXmlArchiveHead(const char* data, std::size_t size, XmlArchiveHead& head, std::string& error);

// Boost's own check of an end tag against the expected name reads past the end
// of that name when the tag is longer, so the loader turns it off and checks
// here, before Boost reads anything, that every end tag closes the element
// opened last. Nesting beyond the root's end tag, and a root left open at the
// archive's end tag, are left to the other checks. 0 when the tags nest,
// otherwise 1 with "XML start/end tag mismatch - NAME" in error.
int checkXmlTagNesting(const char* data, std::size_t size, std::string& error);

// 0 when what follows the root element is only the archive's closing tag,
// with whitespace around it; otherwise 1 and the reason in error.
int checkXmlArchiveTail(const char* data, std::size_t size, std::string& error);
