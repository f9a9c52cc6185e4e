#pragma once

#include <limits>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <vector>

class XmlElement;

// The one way XML from outside is read: the web service's replies and what another player
// sends. A streaming reader builds a flat table of elements in document order, with no
// recursion per element and no DOM; the text is refused whole when it is longer than
// `maxChars`, nests deeper than `maxDepth`, is not well-formed, carries a document type
// declaration, gives one element more than MaxAttributes attributes or declares more than
// MaxNamespaceDeclarations namespaces. The limits sit far above any real reply, so the cost of
// reading stays in proportion to the text. A reader of rows can cap them too: the text is
// read only up to the first row past the cap, so what lies after it costs nothing. A text read
// ahead on another thread and offered (XmlReadAhead) is not read again: its elements are walked.
class XmlDocument {
public:
    static constexpr int DefaultMaxDepth = 32;
    static constexpr qsizetype DefaultMaxChars = 4 * 1024 * 1024;
    // The parser checks each attribute against every earlier one of its element: a reply's
    // elements carry a handful, so a few hundred already means no reply.
    static constexpr int MaxAttributes = 256;
    // The parser resolves each prefix through every declaration in scope: a DataSet reply with
    // its schema declares a few.
    static constexpr int MaxNamespaceDeclarations = 64;

    // Which rule refused a text.
    enum class Refusal {
        None,
        TooLong,
        MarkupDeclaration,
        TooManyAttributes,
        TooManyNamespaces,
        TooDeep,
        TooManyRows,
        NotWellFormed,
        NoElement,
    };

    struct Limits {
        qsizetype maxChars = DefaultMaxChars;
        int maxDepth = DefaultMaxDepth;
        // Rows are the elements named `rowName` at any depth, or the root's children when it is
        // empty. Past `maxRows` of them the text is refused (TooManyRows), or with `cutRows`
        // read as if it ended where the first row past the cap begins.
        int maxRows = std::numeric_limits<int>::max();
        QString rowName;
        bool cutRows = false;
    };

    static std::optional<XmlDocument> parse(const QString& text);
    static std::optional<XmlDocument> parse(const QString& text, const Limits& limits, Refusal* refusal = nullptr);
    static std::optional<XmlDocument> parse(const QString& text, qsizetype maxChars, int maxDepth = DefaultMaxDepth,
                                            Refusal* refusal = nullptr);

    XmlElement root() const;
    // Every element with this name, in document order, nested ones included.
    QList<XmlElement> elementsByTagName(const QString& name) const;
    // The first element with this name in document order, or a null element.
    XmlElement firstElementByTagName(const QString& name) const;

    struct Node {
        QString name;
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
        // Where the element's text (its own and its descendants') lies in `text`.
        qsizetype textBegin = 0;
        qsizetype textEnd = 0;
    };
    struct Data {
        std::vector<Node> nodes;  // in document order; the root is the first
        QString text;             // every piece of character data, in document order
    };

private:
    friend class XmlReadAhead;
    // What a reading made of a text: the elements read up to where it stopped, and the rule that
    // stopped it (None when it read to the end, or to where it cut the rows).
    struct Reading {
        std::shared_ptr<Data> data;
        Refusal refusal = Refusal::None;
    };
    static Reading read(const QString& text, const Limits& limits);

    explicit XmlDocument(std::shared_ptr<const Data> data) : d(std::move(data)) {}
    std::shared_ptr<const Data> d;
};
