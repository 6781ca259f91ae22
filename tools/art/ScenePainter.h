#pragma once

// Draws a scene picture from the layout: a place in the scene's style, its
// figures, every hotspot of its masks as a labelled shape, its text, a large title and the
// facing direction. Drawing is in 1x coordinates; the caller scales the painter
// for the 2x picture.

#include "game/data/SceneLayout.h"

#include <QPainter>
#include <QStringList>

namespace ScenePainter {

// With a state, its hotspots and figures are drawn in the looks the state gives them.
void DrawScene(QPainter& p, const GameData::SceneInfo& scene,
               const QList<const GameData::MaskLayout*>& masks,
               const GameData::SceneState* state = nullptr);
// An item overlay: only the item, on a transparent picture.
void DrawOverlayItem(QPainter& p, const GameData::ItemOverlay& overlay);
// A hotspot (or a figure) as its kind looks, with its label when it has one; a
// kind without a look draws nothing.
void DrawHotspot(QPainter& p, const GameData::Hotspot& spot, const QString& style);
// The kinds a hotspot may have, each with a look of its own.
QStringList HotspotKinds();
bool CanDraw(const QString& kind);

}  // namespace ScenePainter
