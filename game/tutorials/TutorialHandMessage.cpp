/*
 * Plays a timed demonstration of a drag with a hand and a card. Show puts both at their starting
 * places and builds one sequence that moves them and then closes the window; Hide stops that
 * sequence early.
 */
#include "game/tutorials/TutorialHandMessage.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(TutorialHandMessage)

void TutorialHandMessage::Show(const engine::Vector3& from, const engine::Vector3& to) {
    if (!Hand || !Card) return;
    // The hand starts a tenth of the way along and slides back to the card: from x 0 to x 100 it
    // starts at 10.
    Hand->SetPosition(from + (to - from) * 0.1f);
    Hand->SetActive(true);
    Card->SetPosition(from);
    Card->SetActive(false);
    Window::Show();
    if (_showSequence.IsActive()) _showSequence.Kill();
    const engine::Ref<engine::Node> card = Card;
    const engine::Ref<TutorialHandMessage> self(this);
    _showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // The hand arrives after 1 second, the card appears at 1.5, both travel together until 3.5,
    // and the window closes at 4.
    _showSequence.Append(engine::NodeTweens::Move(Hand.Get(), from, 1.0f))
        .AppendInterval(0.5f)
        .AppendCallback([card] {
            if (card) card->SetActive(true);
        })
        .Append(engine::NodeTweens::Move(Hand.Get(), to, 2.0f))
        .Join(engine::NodeTweens::Move(Card.Get(), to, 2.0f))
        .AppendInterval(0.5f)
        .AppendCallback([self] {
            // The base Hide is called because this class's own Hide would kill the sequence from
            // within its callback.
            if (self) self->Window::Hide();
        });
}

void TutorialHandMessage::Hide() {
    if (_showSequence.IsActive()) _showSequence.Kill();
    Window::Hide();
}
