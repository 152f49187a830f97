/*
 * Draws a layout from above into a square picture and attaches it to the track's root with the
 * area it covers. DrawPicture walks the loop in small steps and stamps overlapping discs through
 * Canvas, which converts world positions to pixels. Edge, road and start line go down in that
 * order because later discs cover earlier ones.
 */
#include "race/track_map_picture.h"

#include <algorithm>
#include <cmath>

namespace track_map {

using engine::Vector3;

namespace {

// Holds a reference, so the picture must outlive it and have its pixels allocated first. The
// origin is the area's corner of least x and z.
struct Canvas {
  engine::Texture2D& picture;
  float originX, originZ, pixelsPerMetre;

  // A round blot of `radius` pixels at the world point, alpha-blended over what is there.
  void Blot(Vector3 at, float radius, const uint8_t (&rgba)[4]) {
    const float cx = (at.x - originX) * pixelsPerMetre;
    // Rows count down from the top while z grows upwards, hence the subtraction. At 0.5 pixels per
    // metre in a 256 picture, a point 384 m above the origin in z lands at 256 - 192 = 64.
    const float cy = static_cast<float>(picture.height) - (at.z - originZ) * pixelsPerMetre;
    // Clipped to the picture; a disc wholly outside leaves an empty range and writes nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy > radius * radius) continue;
        uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        std::copy_n(rgba, 4, p);
      }
  }
};

}  // namespace

std::shared_ptr<engine::Texture2D> DrawPicture(const Orn::Level::TrackLayout& layout,
                                               const engine::Bounds& area, int size) {
  auto picture = std::make_shared<engine::Texture2D>();
  picture->width = picture->height = std::max(1, size);
  picture->rgba.assign(static_cast<size_t>(picture->width) * picture->height * 4, 0);
  // The longer side sets the scale in both directions, just as TrackMapMarker does, so markers
  // still line up if the area is not square.
  const float across = std::max(area.size().x, area.size().z);
  if (across <= 0 || layout.length() <= 0) return picture;
  Canvas canvas{*picture, area.center.x - across / 2, area.center.z - across / 2,
                static_cast<float>(picture->width) / across};

  // Half a pixel, but at least half a metre: 0.5 pixels per metre gives 1 m.
  const float step = std::max(0.5f, 0.5f / canvas.pixelsPerMetre);
  const uint8_t edge[4] = {20, 24, 34, 230}, road[4] = {235, 238, 245, 240},
                start[4] = {240, 60, 50, 255};
  // The edge first, the whole loop, so that the road never lies under another part's edge.
  for (int pass = 0; pass < 2; ++pass)
    for (float d = 0; d < layout.length(); d += step) {
      Orn::Level::RoadPose pose = layout.At(d);
      // At least 1.5 pixels, so that a narrow road on a large map stays visible.
      float half = std::max(1.5f, pose.halfWidth * canvas.pixelsPerMetre);
      if (pass == 0)
        canvas.Blot(pose.position, half + 1.5f, edge);
      else
        canvas.Blot(pose.position, half, road);
    }
  Orn::Level::RoadPose line = layout.At(layout.description().startLine);
  for (float l = -line.halfWidth; l <= line.halfWidth; l += step)
    canvas.Blot(line.position + line.right() * l, 1.5f, start);
  return picture;
}

TrackMap& AddTrackMap(engine::GameObject& root, const Orn::Level::TrackLayout& layout,
                      const engine::Bounds& area) {
  auto& map = root.AddComponent<TrackMap>();
  map.bounds = area;
  map.image = DrawPicture(layout, area);
  // Read back from the picture because DrawPicture raises a size below 1 to 1.
  map.imageWidth = map.image->width;
  map.imageHeight = map.image->height;
  return map;
}

}  // namespace track_map
