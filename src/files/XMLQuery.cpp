/*
 * Evaluates a slash-separated path against a QDom tree. Select first turns the whole path into
 * steps, then feeds the nodes selected by one step to the next as its contexts, starting from the
 * given node or its document. An unreadable path gives no value, while a readable path that
 * matches nothing gives an empty list, so callers can tell the two apart.
 */
#include "files/XMLQuery.h"

#include <QDomNamedNodeMap>

namespace XMLQuery {

namespace {

enum class Axis { Child, Attribute, Self, Parent, Text };

struct Step {
    Axis axis = Axis::Child;
    QString name; // "*" matches any
    // Counts within the matches of one context node: "a/b[2]" takes the second b of each a, not
    // the second b overall.
    int index = 0; // 1-based; 0 = all
};

// A colon is accepted here, unlike in XMLExtension's element names, so a prefixed name such as
// "x:item" can be selected.
bool isNameChar(QChar c, bool first)
{
    if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':'))
        return true;
    return !first && (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.'));
}

bool isName(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (int i = 0; i < s.size(); ++i)
        if (!isNameChar(s.at(i), i == 0))
            return false;
    return true;
}

std::optional<Step> parseStep(QString text)
{
    Step step;
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(']'))) {
        const int open = int(text.lastIndexOf(QLatin1Char('[')));
        if (open < 0)
            return std::nullopt;
        bool ok = false;
        // For "item[3]" the bracket opens at 4 and the size is 7, so one character from position 5
        // is read: "3". Zero, negative and non-numeric indexes make the path unreadable.
        const int n = text.mid(open + 1, text.size() - open - 2).trimmed().toInt(&ok);
        if (!ok || n < 1)
            return std::nullopt;
        step.index = n;
        // With "a[1][2]" only the last bracket is removed; the remaining "a[1]" is no name, so the
        // step is refused.
        text = text.left(open).trimmed();
    }
    if (text == QLatin1String(".")) {
        step.axis = Axis::Self;
    } else if (text == QLatin1String("..")) {
        step.axis = Axis::Parent;
    } else if (text == QLatin1String("text()")) {
        step.axis = Axis::Text;
    } else if (text.startsWith(QLatin1Char('@'))) {
        step.axis = Axis::Attribute;
        step.name = text.mid(1);
        if (step.name != QLatin1String("*") && !isName(step.name))
            return std::nullopt;
    } else if (text == QLatin1String("*") || isName(text)) {
        step.name = text;
    } else {
        return std::nullopt;
    }
    return step;
}

QList<QDomNode> applyStep(const QDomNode& node, const Step& step)
{
    QList<QDomNode> found;
    switch (step.axis) {
    case Axis::Self:
        found.append(node);
        break;
    case Axis::Parent:
        if (!node.parentNode().isNull())
            found.append(node.parentNode());
        break;
    case Axis::Attribute:
        if (node.isElement() && step.name != QLatin1String("*")) {
            // A named lookup, not a walk: the map's item(i) walks from its
            // start on each call.
            const QDomNode a = node.attributes().namedItem(step.name);
            if (!a.isNull())
                found.append(a);
        } else if (node.isElement()) {
            const QDomNamedNodeMap attrs = node.attributes();
            for (int i = 0; i < attrs.count(); ++i) {
                const QDomNode a = attrs.item(i);
                if (step.name == QLatin1String("*") || a.nodeName() == step.name)
                    found.append(a);
            }
        }
        break;
    case Axis::Text:
    case Axis::Child:
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
            if (step.axis == Axis::Text) {
                if (c.isText() || c.isCDATASection())
                    found.append(c);
            } else if (c.isElement() && (step.name == QLatin1String("*") || c.nodeName() == step.name)) {
                found.append(c);
            }
        }
        break;
    }
    // An index past the end selects nothing rather than making the path invalid; "..[2]" is
    // therefore empty, since a node has at most one parent.
    if (step.index > 0) {
        if (step.index > found.size())
            return {};
        return {found.at(step.index - 1)};
    }
    return found;
}

} // namespace

std::optional<QList<QDomNode>> Select(const QDomNode& context, const QString& path)
{
    // A null context gives an empty list before the path is looked at, even if the path is
    // malformed.
    if (context.isNull())
        return QList<QDomNode>();
    QString rest = path.trimmed();
    QList<QDomNode> current{context};
    if (rest.startsWith(QLatin1Char('/'))) {
        const QDomDocument doc = context.isDocument() ? context.toDocument() : context.ownerDocument();
        current = {doc};
        rest = rest.mid(1);
        if (rest.isEmpty())
            return current;
    }
    if (rest.isEmpty())
        return std::nullopt;
    const QStringList parts = rest.split(QLatin1Char('/'));
    QList<Step> steps;
    // The steps are all parsed before the first is applied, so a bad later step is reported even
    // if an earlier one would match nothing. An empty part, as in "a//b" or "a/", is refused by
    // parseStep.
    for (const QString& part : parts) {
        const std::optional<Step> step = parseStep(part);
        if (!step)
            return std::nullopt;
        steps.append(*step);
    }
    for (const Step& step : steps) {
        QList<QDomNode> next;
        for (const QDomNode& node : current) {
            const QList<QDomNode> found = applyStep(node, step);
            // Only a step up can reach one node from two contexts. The nodes
            // of a step all lie at one depth and in document order, so the
            // contexts that share a parent follow each other: comparing with
            // the last one kept is enough, and stays linear.
            if (step.axis == Axis::Parent) {
                if (!found.isEmpty() && (next.isEmpty() || next.last() != found.first()))
                    next += found;
            } else {
                next += found;
            }
        }
        current = next;
        if (current.isEmpty())
            break;
    }
    return current;
}

} // namespace XMLQuery
