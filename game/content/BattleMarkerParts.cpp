/*
 * Builds the display parts that float over a battle (target brackets, enemy health bars, weapon
 * cursors, damage numbers) and the hit warning's bands at the screen edges. BuildMarkerParts makes
 * the floating parts together and hands them to the battle code through the hub and the
 * AutotargetSupport component; the hit warning is registered as a template and built from its
 * path. Pooled parts are made in advance in fixed numbers and left inactive. The order of creation
 * matters, since later siblings are drawn over earlier ones.
 */
#include "game/content/FightUiParts.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/AutotargetSupportElement.h"
#include "game/battle/display/AutotargetSupportLocked.h"
#include "game/battle/display/EnemyHealthBar.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/HitWarning.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/display/TargetDamageElement.h"
#include "game/battle/display/WeaponCursorObject.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/NameTextField.h"

#include <string>
#include <vector>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Stretched;

// The largest mission ("Port") has 10 participants: every other one may be marked at once.
constexpr int32_t kMarkerPool = 9;
// Damage numbers on screen at once; the oldest is cut short beyond that.
constexpr int32_t kDamageNumbers = 8;
// One per weapon place (machine gun, special gun, action).
constexpr int32_t kWeaponCursors = 3;

constexpr Color kCornerColor{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kDamageColor{1.0f, 0.85f, 0.25f, 1.0f};
constexpr float kCornerLength = 34.0f;
constexpr float kCornerWidth = 6.0f;

// A floating marker: its anchored position is a display position, counted from the bottom-left corner.
RectTransform* Floating(const std::string& name, Node* parent, Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetSizeDelta(size);
    // Puts the marker's origin below and left of the display until a real position is set.
    rect->SetAnchoredPosition({-100.0f, -100.0f});
    return rect;
}

Image* Picture(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color) {
    auto* image = Centred(name, parent, position, size)->GetNode()->AddComponent<Image>();
    image->SetColor(color);
    // Markers lie over the whole battle view: touches go through to the controls and the camera.
    image->SetRaycastTarget(false);
    return image;
}

// The four corners of a square bracket, each an L of two bars in a frame turned a quarter further, so that the
// same flight from the top-left serves every corner.
std::vector<engine::Ref<Image>> Corners(Node* bracket) {
    // Filled corner by corner, the across bar before the down bar, so corner i owns entries 2i and
    // 2i + 1 of the eight.
    std::vector<engine::Ref<Image>> pieces;
    for (int i = 0; i < 4; ++i) {
        Node* frame = Stretched("Corner" + std::to_string(i), bracket)->GetNode();
        // The frame fills the bracket and turns about its middle, which brings one corner exactly
        // onto the next only if the bracket is square. Both callers use square sizes, 130 and 150;
        // an oblong one would throw two of the corners out of place.
        frame->SetLocalEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(i)});
        for (const Vector2 size : {Vector2(kCornerLength, kCornerWidth), Vector2(kCornerWidth, kCornerLength)}) {
            Image* piece = Picture(size.x > size.y ? "Across" : "Down", frame, {0.0f, 0.0f}, size, kCornerColor);
            auto& rect = piece->GetRectTransform();
            // Replaces the centred placement that Picture gave the bar: anchor and pivot both move
            // to the frame's top-left, so the two bars of an L meet at their outer corner whatever
            // their lengths.
            rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            rect.SetPivot({0.0f, 1.0f});
            rect.SetAnchoredPosition(FightUI::AutotargetSupportElement::SHOW_POSITION);
            pieces.emplace_back(piece);
        }
    }
    return pieces;
}

void BuildBrackets(Node* markers, FightUI::AutotargetSupport& support) {
    for (int32_t i = 0; i < kMarkerPool; ++i) {
        Node* node = Floating("AutotargetSupportElement" + std::to_string(i), markers, {130.0f, 130.0f})->GetNode();
        auto* bracket = node->AddComponent<FightUI::AutotargetSupportElement>();
        bracket->Cursors = Corners(node);
        // The bracket reaches 65 below its middle and this label spans 73 to 117 below, so the
        // text stays clear of the corners.
        bracket->Distance = Label("Distance", node, {0.0f, -95.0f}, {220.0f, 44.0f}, 34);
        node->SetActive(false);
        support.TargetElements.emplace_back(bracket);
    }

    Node* locker = Floating("AutotargetSupportLocked", markers, {150.0f, 150.0f})->GetNode();
    auto* locked = locker->AddComponent<FightUI::AutotargetSupportLocked>();
    locked->Cursors = Corners(locker);
    // Only the corner pieces are hidden here; the locker's own node stays active, unlike the
    // pooled brackets above.
    for (const auto& piece : locked->Cursors)
        piece->GetNode()->SetActive(false);
    support.TargetLocker = locked;
}

void BuildHealthBars(Node* plates, FightUI::AutotargetSupport& support) {
    // The pool is as large as that of the brackets, so every marked participant can have a bar as
    // well.
    for (int32_t i = 0; i < kMarkerPool; ++i) {
        Node* node = Floating("EnemyHealthBar" + std::to_string(i), plates, {240.0f, 120.0f})->GetNode();
        auto* bar = node->AddComponent<FightUI::EnemyHealthBar>();
        // Above the tank's centre, clear of the bracket.
        Picture("BarBack", node, {0.0f, 90.0f}, {170.0f, 16.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
        // The bar is 6 smaller than its backing both ways, which leaves a dark rim of 3 on each
        // side. It is made after the backing so that it is drawn on top.
        bar->Bar = Picture("Bar", node, {0.0f, 90.0f}, {164.0f, 10.0f}, Color::White());
        bar->Flag = Picture("Flag", node, {-100.0f, 120.0f}, {42.0f, 28.0f}, Color::White());
        bar->Name = Label("Name", node, {20.0f, 120.0f}, {200.0f, 40.0f}, 30, engine::ui::TextAnchor::MiddleLeft);
        bar->NameText = bar->Name->GetNode()->AddComponent<NameTextField>();
        bar->ClanName = Label("ClanName", node, {0.0f, 152.0f}, {240.0f, 32.0f}, 24);
        // With rich text off, markup characters in a name or clan name are shown as they were
        // typed and cannot change the colour or size of the label.
        for (engine::ui::Text* text : {bar->Name.Get(), bar->ClanName.Get()})
            text->SetSupportRichText(false);
        node->SetActive(false);
        support.HealthBars.emplace_back(bar);
    }
    // There is one skull for all the bars. It hangs beside them rather than under one, so
    // switching a bar off does not hide it.
    Image* skull = Picture("Skull", plates, {0.0f, 0.0f}, {34.0f, 34.0f}, Color::White());
    skull->GetNode()->SetActive(false);
    support.Skull = skull;
}

void BuildDamageNumbers(Node* display, FightUI::FightUI& hub) {
    Node* node = Stretched("TargetDamage", display)->GetNode();
    hub.TargetDamage = node->AddComponent<::TargetDamage>();
    // The numbers are not put in a list as the brackets are: they can be reached only as children
    // of this node, so nothing else should be parented here without checking how the children are
    // read.
    for (int32_t i = 0; i < kDamageNumbers; ++i) {
        Node* number = Floating("TargetDamageElement" + std::to_string(i), node, {260.0f, 80.0f})->GetNode();
        auto* text = number->AddComponent<engine::ui::Text>();
        text->SetFontSize(44);
        text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
        text->SetColor(kDamageColor);
        text->SetRaycastTarget(false);
        number->AddComponent<TargetDamageElement>();
        number->SetActive(false);
    }
}

void BuildWeaponCursors(Node* display, FightUI::FightUI& hub) {
    Node* parent = Stretched("WeaponCursorParent", display)->GetNode();
    for (int32_t i = 0; i < kWeaponCursors; ++i) {
        Node* node = Floating("WeaponCursor" + std::to_string(i), parent, {44.0f, 44.0f})->GetNode();
        node->AddComponent<Image>()->SetRaycastTarget(false);
        node->AddComponent<FightUI::WeaponCursorObject>();
        node->SetActive(false);
    }
    // The hub receives only the parent; the cursors are found through it, in the order in which
    // they were created.
    hub.WeaponCursorParent = parent;
}

// One flash band along each edge of the screen.
void BuildHitWarning(Node& root) {
    // Anchors at opposite corners with no size difference make the root as large as its parent, so
    // the bands below follow the real screen edges.
    RectTransform& rect = RectTransform::Of(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto* warning = root.AddComponent<FightUI::HitWarning>();
    constexpr float kBand = 120.0f;
    // On an axis where the anchors are apart, size is added to the parent's length, so 0 means the
    // full side: the top band is as wide as the screen and 120 high. The pivot lies on the screen
    // edge, which makes a band at position zero grow inward.
    struct Edge {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size;
        // Points at the HitWarning field that receives this band's image, which lets one loop fill
        // all four.
        engine::Ref<Image>* field;
    };
    const Edge edges[] = {
        {"Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kBand}, &warning->top},
        {"Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, kBand}, &warning->bottom},
        {"Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {kBand, 0.0f}, &warning->left},
        {"Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {kBand, 0.0f}, &warning->right},
    };
    for (const Edge& edge : edges) {
        auto* band = RectTransform::Create(edge.name, &root);
        band->SetAnchors(edge.anchorMin, edge.anchorMax);
        band->SetPivot(edge.pivot);
        band->SetSizeDelta(edge.size);
        band->SetAnchoredPosition({0.0f, 0.0f});
        auto* image = band->GetNode()->AddComponent<Image>();
        // Starts in the component's own hidden colour, so no band flashes before the first hit.
        image->SetColor(warning->hideColor);
        image->SetRaycastTarget(false);
        edge.field->Reset(image);
    }
}

}  // namespace

void BuildMarkerParts(Node* display, FightUI::FightUI& hub) {
    Node* markers = Stretched("TargetMarkers", display)->GetNode();
    auto* support = markers->AddComponent<FightUI::AutotargetSupport>();
    // Made before the brackets' node so that brackets are drawn over the bars. The order of these
    // two nodes decides that, not the order of the build calls below.
    Node* plates = Stretched("HealthBars", markers)->GetNode();
    Node* brackets = Stretched("Brackets", markers)->GetNode();
    BuildHealthBars(plates, *support);
    BuildBrackets(brackets, *support);
    hub.AutotargetSupport = support;
    // The cursors first: a damage number springs from the aim point and must not start under its cursor.
    BuildWeaponCursors(display, hub);
    BuildDamageNumbers(display, hub);
}

// Must run before the hit warning is first instantiated, since it ties the template path to the
// function that builds it.
void RegisterBattleMarkerTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(FightUI::HitWarning::TemplatePath, BuildHitWarning);
}

}  // namespace Korvalde::Content
