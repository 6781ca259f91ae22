#pragma once

#include <QDomNode>
#include <QList>
#include <QString>

#include <optional>

// A small query evaluator for the paths the XML reader takes: steps joined by
// "/", each an element name, "*", "@name", "@*", ".", "..", or "text()", each
// optionally followed by a 1-based "[n]". A leading "/" starts at the document.
// Names compare exactly. Gives the selected nodes in document order, or no
// value for a path it cannot read.
namespace XMLQuery {

std::optional<QList<QDomNode>> Select(const QDomNode& context, const QString& path);

} // namespace XMLQuery
