// Horizontal pages the size of the view. A swipe past a quarter of the page width, or a
// quick flick (kFlickDistance within kFlickTime), turns to the next or previous page;
// anything shorter springs back. "Scroll to page" ignores indexes out of range. When a
// drag is let go the current page index is already the new one and the page-turning
// event is sent; "scroll to page" changes the index without the event.
#pragma once

#include "platform/ui/drag_view.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class PageView : public DragView {
public:
    enum class EventType { TurningPage = 0 };
    using PageCallback = std::function<void(Ref* sender, EventType)>;

    static PageView* create();
    bool init() override;

    void setBackGroundImage(const std::string& imageFile);
    // The page is resized to the view's content size.
    void addPage(Node* page);
    std::size_t getPageCount() const { return pages_.size(); }
    Node* getPage(std::size_t i) const { return i < pages_.size() ? pages_[i] : nullptr; }
    // Index out of range (negative or past the last page) is ignored.
    void scrollToPage(long index, float seconds = 0.3f);
    long getCurrentPageIndex() const { return current_; }
    void addEventListener(PageCallback cb) { onPage_ = std::move(cb); }
    bool isTurning() const { return turning_; }
    void setContentSize(const Size& size) override;
    // Horizontal offset of the pages: 0 on page 0, -width on page 1, ...
    float getPagesOffset() const { return offset_; }

    static constexpr float kTurnFraction = 0.25f;
    static constexpr float kFlickDistance = 40.0f;
    static constexpr float kFlickTime = 0.25f;
    static constexpr float kReleaseTurnSeconds = 0.3f;

    void update(float dt) override;
    void onEnter() override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    bool pastTakeOver(const Touch& touch) const override;
    void takeOver(const Touch& touch) override;
    void childTouchMoved(const Touch& touch) override;
    void childTouchEnded(bool takenOver) override;
    void layoutPages();
    void setOffset(float x);
    void startTurn(float to, float seconds);
    void beginDrag(const Vec2& start);
    void dragTo(const Vec2& location);
    // The finger is lifted: choose the page, send the event, turn to it.
    void settle();
    Node* container_ = nullptr;
    Node* background_ = nullptr;
    std::vector<Node*> pages_; // children of the container
    long current_ = 0;
    bool dragging_ = false;
    bool turning_ = false;
    float dragStartX_ = 0.0f, dragStartOffset_ = 0.0f, dragTime_ = 0.0f;
    float offset_ = 0.0f, turnFrom_ = 0.0f, turnTo_ = 0.0f, turnTime_ = 0.0f, turnElapsed_ = 0.0f;
    PageCallback onPage_;
};

} // namespace engine::ui
