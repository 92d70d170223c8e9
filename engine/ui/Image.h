#pragma once

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour rectangle when it has none) drawn over the
// element's rectangle, whole (Simple), partly (Filled: a bar or a radial
// wipe, `fillAmount` 0..1 of it from `fillOrigin`) or nine-sliced (Sliced:
// the sprite's border strips keep their size, its corners unstretched, while
// the edges stretch along them and the centre both ways; panels and buttons
// of any size from one picture).
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value);
    // Shown instead of the sprite while set.
    const SpritePtr& GetOverrideSprite() const { return overrideSprite; }
    void SetOverrideSprite(SpritePtr value);
    const SpritePtr& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }

    Type GetType() const { return type; }
    void SetType(Type value);
    // Fit the sprite inside the rectangle without stretching it.
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);  // clamped to 0..1
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    // Sliced: whether the centre of the nine is drawn (false: a frame).
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value);

    // Sprite pixels per canvas unit: the active sprite's pixels per unit over
    // the canvas's reference pixels per unit (1 with both at their defaults).
    float PixelsPerUnit() const;

    // Sizes the rectangle to the active sprite's pixels (in canvas units).
    void SetNativeSize();

  protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

  private:
    Rect DrawRect(const Rect& rect) const;
    void AddFilled(UiMesh& mesh, const Rect& r) const;
    void AddSliced(UiMesh& mesh, const Rect& r) const;

    SpritePtr sprite;
    SpritePtr overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    bool fillCenter = true;
};

// A sprite drawn through a window of its texture coordinates.
class RawImage : public Graphic {
  public:
    const SpritePtr& Texture() const { return texture; }
    void SetTexture(SpritePtr value);
    Rect UvRect() const { return uvRect; }
    void SetUvRect(const Rect& value);

  protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

  private:
    SpritePtr texture;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};
};

}  // namespace engine
