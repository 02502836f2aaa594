#include "core/paste/PasteQueueKeys.h"
#include "core/paste/PasteSequence.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(PasteSequence, EmptySequenceIsFinished) {
    PasteSequence<int> sequence;
    EXPECT_TRUE(sequence.isFinished());
    EXPECT_EQ(sequence.current(), std::nullopt);
    EXPECT_EQ(sequence.remaining(), 0u);
    EXPECT_EQ(sequence.advance(), std::nullopt);
    EXPECT_EQ(sequence.pastedCount, 0u);
}

TEST(PasteSequence, AdvancesToTheEndAndStops) {
    PasteSequence<std::string> sequence({"a", "b"});
    EXPECT_EQ(sequence.current(), "a");
    EXPECT_EQ(sequence.advance(), "b");
    EXPECT_EQ(sequence.remaining(), 1u);
    EXPECT_EQ(sequence.advance(), std::nullopt);
    EXPECT_TRUE(sequence.isFinished());
    EXPECT_EQ(sequence.pastedCount, 2u);
    EXPECT_EQ(sequence.advance(), std::nullopt);
    EXPECT_EQ(sequence.pastedCount, 2u);

    using S = PasteSequence<std::string>::Status;
    EXPECT_EQ(sequence.status(1), S::pasted);
    EXPECT_EQ(sequence.status(2), S::next);
    EXPECT_EQ(sequence.status(3), S::waiting);

    PasteSequence<int> three({1, 2, 3});
    three.advance();
    EXPECT_EQ((std::vector{three.status(0), three.status(1), three.status(2)}),
              (std::vector{PasteSequence<int>::Status::pasted, PasteSequence<int>::Status::next,
                           PasteSequence<int>::Status::waiting}));
}

TEST(PasteQueueKeys, OnlyTheDestinationsOwnPasteKeyPastes) {
    using A = PasteQueueKeys::Action;
    using M = PasteQueueKeys::Modifiers;
    constexpr int v = 9;
    constexpr int insert = 114;
    constexpr int esc = PasteQueueKeys::escapeKeyCode;
    const PasteKey ctrlV = PasteKeys::ctrlV, ctrlShiftV = PasteKeys::ctrlShiftV, shiftInsert = PasteKeys::shiftInsert;
    const M none, cmd{.command = true}, ctrl{.control = true}, cmdCtrl{.command = true, .control = true},
        cmdShift{.command = true, .shift = true}, cmdOpt{.command = true, .option = true}, shift{.shift = true},
        cmdShiftCtrl{.command = true, .shift = true, .control = true}, shiftOpt{.shift = true, .option = true};
    struct Case {
        int keyCode;
        M modifiers;
        bool synthetic;
        PasteKey key;
        A expected;
    } cases[] = {
        {v, cmd, false, ctrlV, A::pasted},
        {v, cmd, true, ctrlV, A::ignore},  // our own keystroke
        {v, none, false, ctrlV, A::ignore},
        {v, cmdCtrl, false, ctrlV, A::ignore},
        {v, cmdOpt, false, ctrlV, A::ignore},
        {v, cmdShift, false, ctrlV, A::ignore},
        // A terminal that pastes with Ctrl+Shift+V: Ctrl+V types a control character there.
        {v, cmdShift, false, ctrlShiftV, A::pasted},
        {v, cmd, false, ctrlShiftV, A::ignore},
        {v, cmdShift, true, ctrlShiftV, A::ignore},
        {v, cmdShiftCtrl, false, ctrlShiftV, A::ignore},
        {v, shift, false, ctrlShiftV, A::ignore},
        // A terminal that pastes the primary selection with Shift+Insert.
        {insert, shift, false, shiftInsert, A::pasted},
        {insert, shift, true, shiftInsert, A::ignore},
        {insert, shiftOpt, false, shiftInsert, A::ignore},
        {insert, none, false, shiftInsert, A::ignore},
        {insert, cmdShift, false, shiftInsert, A::ignore},
        {v, cmd, false, shiftInsert, A::ignore},
        {v, cmdShift, false, shiftInsert, A::ignore},
        {insert, shift, false, ctrlV, A::ignore},
        {esc, none, false, ctrlV, A::stop},
        {esc, ctrl, false, ctrlV, A::ignore},
        {esc, cmd, false, ctrlV, A::ignore},
        {esc, cmdCtrl, false, ctrlV, A::ignore},
        {esc, shift, false, ctrlShiftV, A::ignore},
        {esc, none, false, shiftInsert, A::stop},
        {0, cmd, false, ctrlV, A::ignore},
    };
    for (const Case& c : cases) {
        const int keyCode = c.key.key == PasteKey::Key::insert ? insert : v;
        EXPECT_EQ(PasteQueueKeys::action(c.keyCode, c.modifiers, c.synthetic, c.key, keyCode), c.expected)
            << c.keyCode << " cmd" << c.modifiers.command << " shift" << c.modifiers.shift << " opt"
            << c.modifiers.option << " ctrl" << c.modifiers.control << " synthetic" << c.synthetic << " into "
            << PasteKeys::name(c.key);
    }
    // A layout that moves "v" is honoured.
    EXPECT_EQ(PasteQueueKeys::action(47, cmd, false, ctrlV, 47), A::pasted);
    EXPECT_EQ(PasteQueueKeys::action(v, cmd, false, ctrlV, 47), A::ignore);
}
