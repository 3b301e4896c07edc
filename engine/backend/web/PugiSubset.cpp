// The part of pugixml's interface the engine uses (load a file, walk elements, read text),
// for builds where Debian's native libpugixml cannot be linked. It keeps what pugixml keeps
// under its default options: elements and non-blank character data; declarations,
// comments, processing instructions and the document type are read and dropped.

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {

// Parser builds a tree of these nodes in one forward pass over the text, and the public xml_node
// and xml_text handles are bare pointers into that tree. A null pointer stands for "nothing
// there", so lookups can be chained without a check after each one. A node owns its children,
// while parent is only a back pointer. The document owns the root, and a reset or a new load
// deletes the whole tree, which leaves handles taken earlier dangling.
struct xml_node_struct {
    xml_node_type type = node_null;
    std::string name;
    std::string value;
    xml_node_struct* parent = nullptr;
    size_t index = 0;  // place among the parent's children
    std::vector<std::unique_ptr<xml_node_struct>> children;

    // Children are only appended, so the index stored here stays right and nextSiblingOf needs no
    // search. The returned pointer survives growth of the vector, because the nodes sit behind
    // unique_ptr and do not move; Parser relies on that for its open element.
    xml_node_struct* add(xml_node_type t) {
        auto n = std::make_unique<xml_node_struct>();
        n->type = t;
        n->parent = this;
        n->index = children.size();
        children.push_back(std::move(n));
        return children.back().get();
    }
};

namespace {

// Not called here: its address is the non-null value the boolean conversion returns, so a handle
// works in a condition without turning into an integer.
void unspecifiedBoolNode(xml_node***) {}
void unspecifiedBoolText(xml_text***) {}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A name is whatever runs up to one of these delimiters, so the bytes of a UTF-8 name pass
// unchecked. Stopping at '/' makes <br/> read as "br".
bool isNameChar(char c) {
    return c != 0 && !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '?';
}

// The lead byte carries the top bits and each following byte six more: 0xE9 becomes C3 A9, 0x20AC
// becomes E2 82 AC. The caller keeps cp at or below 0x10FFFF, which four bytes can hold.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Character data with its five named entities and numeric references replaced; an
// unknown entity is kept as written, as pugixml does.
std::string decodeText(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            out += in[i];
            continue;
        }
        const size_t semi = in.find(';', i);
        // The longest references needed, such as &#x10FFFF; with its semicolon nine places on, fit
        // this limit. Otherwise only the ampersand is copied and the scan goes on right behind it,
        // so in "a & b &lt; c" the later entity is still decoded.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view ent = in.substr(i + 1, semi - i - 1);
        static constexpr std::pair<std::string_view, char> named[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& [n, c] : named) {
            if (ent == n) {
                out += c;
                done = true;
            }
        }
        if (!done && ent.size() > 1 && ent[0] == '#') {
            const bool hex = ent[1] == 'x';
            // A copy, because strtoul needs a terminated string and the view has none.
            const std::string digits(ent.substr(hex ? 2 : 1));
            char* end = nullptr;
            const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The end check refuses trailing characters, as in &#12z;, and the empty check refuses
            // &#x;. Zero is kept out because values are handed out as C strings, which it would
            // cut short.
            if (!digits.empty() && *end == 0 && cp > 0 && cp <= 0x10FFFF) {
                appendUtf8(out, cp);
                done = true;
            }
        }
        if (done)
            i = semi;
        else
            out += '&';
    }
    return out;
}

// Holds only a view, so the text must outlive the parser.
class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    // cur is the innermost open element: a start tag descends into the new node and an end tag
    // climbs back through parent, so nesting needs no recursion. In <a><b/>x</a>, b is added but
    // never becomes cur, so x lands in a. An error returns at once and leaves a partial tree,
    // which load_string discards.
    xml_parse_status parse(xml_node_struct* doc) {
        xml_node_struct* cur = doc;
        while (p_ < s_.size()) {
            if (s_[p_] != '<') {
                // Without a further '<' find gives npos, which min turns into the end of the text.
                const size_t end = std::min(s_.find('<', p_), s_.size());
                addText(cur, s_.substr(p_, end - p_), node_pcdata);
                p_ = end;
                continue;
            }
            // The order of these tests matters: "<!" also matches comments and CDATA sections, so
            // it must come after both.
            if (startsWith("<?")) {
                if (!skipPast("?>")) return status_bad_pi;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return status_bad_comment;
            } else if (startsWith("<![CDATA[")) {
                const size_t start = p_ + 9;
                if (!skipPast("]]>")) return status_bad_cdata;
                if (cur == doc) return status_bad_cdata;
                // p_ is already past the "]]>", hence the 3: for <![CDATA[ab]]> at position 0,
                // start is 9 and p_ is 14, which gives length 2. The content is stored undecoded,
                // and kept even when blank.
                cur->add(node_cdata)->value = std::string(s_.substr(start, p_ - 3 - start));
            } else if (startsWith("<!")) {
                if (!skipDoctype()) return status_bad_doctype;
            } else if (startsWith("</")) {
                p_ += 2;
                const std::string_view name = readName();
                skipSpace();
                if (p_ >= s_.size() || s_[p_] != '>') return status_bad_end_element;
                ++p_;
                // The document test also protects the next line: the document has no parent to
                // climb to.
                if (cur == doc || name != cur->name) return status_end_element_mismatch;
                cur = cur->parent;
            } else {
                ++p_;
                const std::string_view name = readName();
                if (name.empty()) return status_unrecognized_tag;
                xml_node_struct* el = cur->add(node_element);
                el->name = std::string(name);
                // On success p_ is still inside the text, so the next line may read it unchecked.
                const xml_parse_status st = skipAttributes();
                if (st != status_ok) return st;
                if (s_[p_] == '/') {
                    if (p_ + 1 >= s_.size() || s_[p_ + 1] != '>') return status_bad_start_element;
                    p_ += 2;
                } else {
                    ++p_;  // '>'
                    cur = el;
                }
            }
        }
        if (cur != doc) return status_end_element_mismatch;
        return status_ok;
    }

    // After a success this is the length of the text. For an unterminated comment or CDATA section
    // it is the position of its '<', since skipPast moves only when it finds the end.
    size_t offset() const { return p_; }

  private:
    bool startsWith(std::string_view prefix) const { return s_.substr(p_).starts_with(prefix); }

    bool skipPast(std::string_view end) {
        const size_t at = s_.find(end, p_);
        if (at == std::string_view::npos) return false;
        p_ = at + end.size();
        return true;
    }

    // <!DOCTYPE ...> may hold an internal subset in brackets.
    bool skipDoctype() {
        int depth = 0;
        for (; p_ < s_.size(); ++p_) {
            const char c = s_[p_];
            if (c == '[') ++depth;
            if (c == ']') --depth;
            // In <!DOCTYPE a [<!ENTITY b "c">]> the first '>' comes at depth 1 and is passed over;
            // the last comes at depth 0 and ends the declaration.
            if (c == '>' && depth <= 0) {
                ++p_;
                return true;
            }
        }
        return false;
    }

    void skipSpace() {
        while (p_ < s_.size() && isSpace(s_[p_])) ++p_;
    }

    std::string_view readName() {
        const size_t start = p_;
        while (p_ < s_.size() && isNameChar(s_[p_])) ++p_;
        return s_.substr(start, p_ - start);
    }

    // Leaves p_ on the '>' or '/' that ends the start tag.
    xml_parse_status skipAttributes() {
        // Attributes are checked for form, but nothing of them is stored.
        for (;;) {
            skipSpace();
            if (p_ >= s_.size()) return status_bad_start_element;
            if (s_[p_] == '>' || s_[p_] == '/') return status_ok;
            if (readName().empty()) return status_bad_attribute;
            skipSpace();
            if (p_ >= s_.size() || s_[p_] != '=') return status_bad_attribute;
            ++p_;
            skipSpace();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) return status_bad_attribute;
            // Jumping to the matching quote lets a value hold '>', '/' or the other kind of quote
            // without ending the tag.
            const size_t close = s_.find(s_[p_], p_ + 1);
            if (close == std::string_view::npos) return status_bad_attribute;
            p_ = close + 1;
        }
    }

    static void addText(xml_node_struct* parent, std::string_view raw, xml_node_type type) {
        // Blankness is judged before decoding, so a lone &#32; counts as content. Text with any
        // other character is kept whole, with the spaces around it. Text outside the root element
        // is dropped without an error.
        bool blank = true;
        for (char c : raw) blank = blank && isSpace(c);
        if (blank || parent->type == node_document) return;
        parent->add(type)->value = decodeText(raw);
    }

    std::string_view s_;
    size_t p_ = 0;
};

// Null for a null node, for the document and for a last child, which is what ends the sibling
// walks.
xml_node_struct* nextSiblingOf(xml_node_struct* n) {
    if (!n || !n->parent || n->index + 1 >= n->parent->children.size()) return nullptr;
    return n->parent->children[n->index + 1].get();
}

}  // namespace

// --- xml_parse_result ---

xml_parse_result::xml_parse_result()
    : status(status_internal_error), offset(0), encoding(encoding_auto) {}

xml_parse_result::operator bool() const {
    return status == status_ok;
}

const char* xml_parse_result::description() const {
    switch (status) {
        case status_ok:
            return "No error";
        case status_file_not_found:
            return "File was not found";
        case status_io_error:
            return "Error reading from file/stream";
        case status_out_of_memory:
            return "Could not allocate memory";
        case status_end_element_mismatch:
            return "Start-end tags mismatch";
        // The other syntax errors share one message; status tells them apart.
        default:
            return "Error parsing document";
    }
}

// --- xml_node ---

xml_node::xml_node() : _root(nullptr) {}
xml_node::xml_node(xml_node_struct* p) : _root(p) {}

xml_node::operator xml_node::unspecified_bool_type() const {
    return _root ? unspecifiedBoolNode : nullptr;
}

bool xml_node::operator!() const {
    return !_root;
}

bool xml_node::empty() const {
    return !_root;
}

xml_node_type xml_node::type() const {
    return _root ? _root->type : node_null;
}

const char_t* xml_node::name() const {
    return _root ? _root->name.c_str() : "";
}

const char_t* xml_node::value() const {
    return _root ? _root->value.c_str() : "";
}

// Looks at direct children only and returns the first match in document order. name_ must not be
// null, as it is compared with a std::string.
xml_node xml_node::child(const char_t* name_) const {
    if (!_root) return {};
    for (const auto& c : _root->children)
        if (c->type == node_element && c->name == name_) return xml_node(c.get());
    return {};
}

// Unlike child, this can return a text node, so a caller that wants elements must check type.
xml_node xml_node::first_child() const {
    return _root && !_root->children.empty() ? xml_node(_root->children.front().get()) : xml_node();
}

xml_node xml_node::next_sibling() const {
    return xml_node(nextSiblingOf(_root));
}

xml_node xml_node::next_sibling(const char_t* name_) const {
    for (xml_node_struct* n = nextSiblingOf(_root); n; n = nextSiblingOf(n))
        if (n->type == node_element && n->name == name_) return xml_node(n);
    return {};
}

xml_node xml_node::parent() const {
    return xml_node(_root ? _root->parent : nullptr);
}

xml_text xml_node::text() const {
    return xml_text(_root);
}

// --- xml_text: the first character data of an element, or the node itself ---

xml_text::xml_text() : _root(nullptr) {}
xml_text::xml_text(xml_node_struct* root) : _root(root) {}

// Only direct children count: for <a>x<b/>y</a> the result is "x". The search runs anew on each
// call.
xml_node_struct* xml_text::_data() const {
    if (!_root) return nullptr;
    if (_root->type == node_pcdata || _root->type == node_cdata) return _root;
    for (const auto& c : _root->children)
        if (c->type == node_pcdata || c->type == node_cdata) return c.get();
    return nullptr;
}

xml_text::operator xml_text::unspecified_bool_type() const {
    return _data() ? unspecifiedBoolText : nullptr;
}

bool xml_text::operator!() const {
    return !_data();
}

// Tells a missing text from an empty one, which get cannot: <a><![CDATA[]]></a> is not empty here,
// yet get returns "".
bool xml_text::empty() const {
    return !_data();
}

// The pointer belongs to the node and lasts only as long as the tree.
const char_t* xml_text::get() const {
    const xml_node_struct* d = _data();
    return d ? d->value.c_str() : "";
}

// --- xml_document ---

xml_document::xml_document() : _buffer(nullptr) {
    _create();
}

xml_document::~xml_document() {
    _destroy();
}

// Overwrites _root without freeing it, so an existing tree must go through _destroy first, as
// reset does.
void xml_document::_create() {
    _root = new xml_node_struct();
    _root->type = node_document;
}

void xml_document::_destroy() {
    delete _root;
    _root = nullptr;
}

void xml_document::reset() {
    _destroy();
    _create();
}

// Null contents are parsed as empty text. The old tree goes first, so contents must not point into
// this document.
xml_parse_result xml_document::load_string(const char_t* contents, unsigned int) {
    reset();
    xml_parse_result result;
    Parser parser(contents ? std::string_view(contents) : std::string_view());
    result.status = parser.parse(_root);
    result.offset = static_cast<ptrdiff_t>(parser.offset());
    result.encoding = encoding_utf8;
    // A failed load leaves an empty document, never half a tree; status and offset still describe
    // the failure.
    if (result.status != status_ok) reset();
    return result;
}

xml_parse_result xml_document::load_file(const char* path, unsigned int options, xml_encoding) {
    reset();
    xml_parse_result result;
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        result.status = status_file_not_found;
        return result;
    }
    std::string data;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was, before
    // fclose makes it unusable.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        result.status = status_io_error;
        return result;
    }
    // A UTF-8 byte order mark is not content.
    if (data.starts_with("\xEF\xBB\xBF")) data.erase(0, 3);
    // load_string measures its text as a C string and would stop at a zero byte, quietly parsing
    // only the front part.
    if (data.find('\0') != std::string::npos) {
        result.status = status_unrecognized_tag;
        return result;
    }
    // The nodes copy their names and values, so data may go when this returns.
    return load_string(data.c_str(), options);
}

}  // namespace pugi
