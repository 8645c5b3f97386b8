// A live map drawn with on-screen rectangles: the land from the coastline, the roads, the chosen
// route highlighted, its bus stops (served or not), checkpoints (open, taken by the player or by
// the rival), filling stations and bus stands, and the two buses as arrows. Either a fixed view
// fitted round the chosen route (the route map panel) or a view centred on the player's bus that
// turns with it, heading up (the corner minimap). Redrawn a few times a second while shown, from a
// pool of elements made when the scene is built.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Image;
class RectTransform;
class Text;
class Scene;
class SceneObject;
class Transform;
}  // namespace bd

class RouteMapView : public bd::Component {
public:
    enum class MarkerKind { Stop, Checkpoint, GasStation, Terminal };
    struct Marker {
        MarkerKind kind = MarkerKind::Stop;
        // Where it stands, world x and z.
        bd::Vec2 at{0.0f};
        // The scene object whose component tells its state (the stop's or checkpoint's volume).
        bd::SceneObject* volume = nullptr;
    };
    // What one route object holds: its markers, its paths by route code, its rival bus.
    struct RouteObjectMap {
        bd::SceneObject* object = nullptr;
        std::vector<Marker> markers;
        std::vector<std::pair<std::string, std::vector<bd::Vec2>>> paths;
        bd::SceneObject* rival = nullptr;
    };

    // World x and z of the coastline (land inside) and of every road's centre line.
    std::vector<bd::Vec2> coast;
    std::vector<std::vector<bd::Vec2>> roads;
    std::vector<RouteObjectMap> routeObjects;
    // Route code and its board text ("Colombo Galle"), for the title.
    std::vector<std::pair<std::string, std::string>> boards;
    // Optional: shows "Route map" and the chosen route's board.
    bd::Text* title = nullptr;
    // Marks farther than this from the chosen route's path belong to the object's other routes, metres.
    float markerReach = 80.0f;
    // Size of the marks, times their standard size.
    float markerScale = 1.0f;
    // The player's bus.
    bd::Transform* player = nullptr;
    // True: centred on the player, heading up, at metresPerPixel. False: fitted round the route.
    bool followPlayer = false;
    float metresPerPixel = 3.0f;
    // Seconds between redraws.
    float refreshSeconds = 0.25f;
    // The drawing area inside this object's rectangle, reference pixels from its lower-left corner.
    bd::Vec2 areaMin{0.0f}, areaSize{100.0f};

    // Makes the pool of `count` hidden elements under this object (when the scene is built).
    void makePool(bd::Scene& scene, int count);
    // Draws now.
    void redraw();
    // The route object the route board opened, or null.
    const RouteObjectMap* activeRoute() const;
    // The chosen route's path (the rival's line on it), or empty.
    const std::vector<bd::Vec2>* activePath() const;
    // Where a world point (x, z) lands in the drawing area, reference pixels from its lower-left
    // corner (valid after a redraw).
    bd::Vec2 toArea(bd::Vec2 world) const;
    // Elements drawn at the last redraw.
    int drawnCount() const { return used_; }

    void update() override;

private:
    struct Piece {
        bd::SceneObject* object = nullptr;
        bd::RectTransform* rect = nullptr;
        bd::Image* image = nullptr;
    };
    void fitView();
    void fillLand();
    void drawLine(const std::vector<bd::Vec2>& world, bd::Vec4 color, float width);
    void segment(bd::Vec2 a, bd::Vec2 b, bd::Vec4 color, float width);
    void rect(bd::Vec2 centre, bd::Vec2 size, float rotation, bd::Vec4 color, const char* sprite);
    void drawMarkers();
    void drawBus(const bd::Transform& bus, bd::Vec4 color, bool pinToEdge);
    bool inside(bd::Vec2 p, float margin = 0.0f) const;
    bool onRoute(bd::Vec2 world) const;

    std::vector<Piece> pool_;
    int used_ = 0;
    float sinceRedraw_ = 1e9f;
    // World point at the area's centre, world metres per pixel, view rotation (radians, CCW).
    bd::Vec2 centre_{0.0f};
    float scale_ = 3.0f;
    float turn_ = 0.0f;
    bool fitted_ = false;
};
