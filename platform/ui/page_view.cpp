// PageView: pages side by side in a container node that slides horizontally; the view
// clips to its own rectangle.
#include "platform/ui/page_view.h"

#include "platform/nodes/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

PageView* PageView::create() {
    return makeAutoreleased<PageView>();
}

bool PageView::init() {
    if (!Widget::init()) {
        return false;
    }
    container_ = Node::create();
    addChild(container_);
    return true;
}

void PageView::setBackGroundImage(const std::string& imageFile) {
    Sprite* bg = Sprite::create(imageFile);
    if (!bg) {
        return; // reported by the texture cache
    }
    if (background_) {
        removeChild(background_, true);
    }
    background_ = bg;
    addChild(background_, -1);
    layoutPages();
}

// Page width follows the view's width, so every size change lays the pages out again.
void PageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layoutPages();
}

void PageView::addPage(Node* page) {
    if (!page || !container_) {
        return;
    }
    container_->addChild(page);
    pages_.push_back(page);
    layoutPages();
}

// Page i starts at i times the view's width: with a width of 300, page 2 starts at 600. Adding the
// anchor offset puts the page's lower left corner there, whatever its anchor point. The last step
// places the container at the current page.
void PageView::layoutPages() {
    // A size can be set before init has made the container.
    if (!container_) {
        return;
    }
    const Size& view = getContentSize();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Node* page = pages_[i];
        page->setContentSize(view);
        page->setPosition(Vec2(float(i) * view.width, 0) + page->getAnchorPointInPoints());
    }
    if (background_) {
        background_->setPosition(Vec2(view.width * 0.5f, view.height * 0.5f));
    }
    setOffset(-float(current_) * view.width);
}

// The offset is 0 at the first page and falls by one view width per page, so page 2 of width 300
// sits at -600.
void PageView::setOffset(float x) {
    offset_ = x;
    container_->setPosition(Vec2(x, 0) + container_->getAnchorPointInPoints());
}

void PageView::startTurn(float to, float seconds) {
    // A view that is not running gets no updates to advance a slide, so it jumps straight to the
    // target.
    if (seconds <= 0 || !isRunning()) {
        turning_ = false;
        setOffset(to);
        return;
    }
    turning_ = true;
    turnFrom_ = offset_;
    turnTo_ = to;
    turnTime_ = seconds;
    turnElapsed_ = 0;
}

void PageView::scrollToPage(long index, float seconds) {
    if (index < 0 || index >= long(pages_.size())) {
        return;
    }
    // The current page changes at once, before the slide has arrived. An index out of range is
    // ignored, and the listener is not called from here.
    current_ = index;
    startTurn(-float(index) * getContentSize().width, seconds);
}

void PageView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void PageView::update(float dt) {
    // While a finger holds the pages only the drag's duration is counted; settle uses it to
    // recognise a flick.
    if (dragging_) {
        dragTime_ += dt;
        return;
    }
    if (!turning_) {
        return;
    }
    turnElapsed_ += dt;
    // The small tolerance lets rounding in the summed frame times still finish the turn, with t
    // exactly 1. Halfway through, t = 0.5 eases to 0.75, so a turn from 0 to -300 is already at
    // -225.
    const float t = turnElapsed_ >= turnTime_ - 1e-4f ? 1.0f : turnElapsed_ / turnTime_;
    // Decelerating into place.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    setOffset(turnFrom_ + (turnTo_ - turnFrom_) * eased);
    if (t >= 1.0f) {
        turning_ = false;
    }
}

// Stops any turn in progress and starts from the present offset, so pages caught in mid-slide do
// not jump.
void PageView::beginDrag(const Vec2& start) {
    dragging_ = true;
    turning_ = false;
    dragStartX_ = start.x;
    dragStartOffset_ = offset_;
    dragTime_ = 0;
}

void PageView::dragTo(const Vec2& location) {
    const float width = getContentSize().width;
    // Three pages of width 300 give -600. Counting at least one page keeps the unsigned
    // subtraction from wrapping when there are none; the range is then just 0.
    const float lowest = -float(std::max<std::size_t>(pages_.size(), 1) - 1) * width;
    // The pages follow the finger but never leave the first or last page's place.
    setOffset(std::clamp(dragStartOffset_ + (location.x - dragStartX_), lowest, 0.0f));
}

// Ends a drag by choosing the page to rest on: the current one or a direct neighbour, however far
// the finger went.
void PageView::settle() {
    dragging_ = false;
    const float width = getContentSize().width;
    if (pages_.empty() || width <= 0) {
        return;
    }
    // On page 1 with width 300, an offset of -420 gives -120: the pages went left, towards page 2.
    const float moved = offset_ - (-float(current_) * width); // > 0: dragged right
    const bool flick = dragTime_ <= kFlickTime && std::fabs(moved) >= kFlickDistance;
    long target = current_;
    // Either a long enough drag or a short, quick flick turns the page; a flick needs both the
    // time and the distance limit.
    if (moved <= -width * kTurnFraction || (flick && moved < 0)) {
        target = current_ + 1;
    } else if (moved >= width * kTurnFraction || (flick && moved > 0)) {
        target = current_ - 1;
    }
    // Keeps a drag past the first or last page on that page.
    target = std::clamp(target, 0L, long(pages_.size()) - 1);
    current_ = target;
    RefPtr<PageView> keepAlive(this); // the listener may remove the view
    if (onPage_) {
        // The new page is already current when the listener runs, and the call is made even if the
        // page stayed the same. If the listener changes the page through scrollToPage, the turn
        // below goes to that page, since it reads current_ again.
        onPage_(this, EventType::TurningPage);
    }
    startTurn(-float(current_) * width, kReleaseTurnSeconds);
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    // This touch already drives the view through the child's reports, so claiming it here would
    // handle it twice.
    if (isChildsTouch(*touch)) {
        return false;
    }
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    beginDrag(touch->getLocation());
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    dragTo(touch->getLocation());
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    settle();
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    // A cancelled touch must settle too: otherwise dragging_ would stay set and update would never
    // move the pages into place.
    settle();
}

bool PageView::pastTakeOver(const Touch& touch) const {
    // Only sideways movement counts, so a vertical drag leaves the child's press alone. Exactly 10
    // is not enough.
    return std::fabs(touch.getLocation().x - touch.getStartLocation().x) > kTakeOverDistance;
}

void PageView::takeOver(const Touch& touch) {
    // Measuring from where the touch began makes the distance before the takeover count in the
    // drag.
    beginDrag(touch.getStartLocation());
}

void PageView::childTouchMoved(const Touch& touch) {
    dragTo(touch.getLocation());
}

void PageView::childTouchEnded(bool takenOver) {
    // Without a takeover no drag was begun, so a plain tap on a child must not settle or notify
    // the listener.
    if (takenOver) {
        settle();
    }
}

} // namespace engine::ui
