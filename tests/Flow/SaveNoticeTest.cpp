// The notice that progress can't be saved: shown once for a run of failures, once more when
// saving works again, over every screen, through a scene load.
#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Core/World.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/UI/SaveNoticeController.h"
#include "tests/Flow/GameFixture.h"

namespace {
LevelDataSo Easy() {
    return GameFixture::MakeLevel("A", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, 1, 60);
}

int NoticeCount() {
    int n = 0;
    for (GameObject* o : World::AllObjects())
        n += o->GetComponent<SaveNoticeController>() != nullptr;
    return n;
}
}  // namespace

TEST_F(GameFixture, ASaveFailureIsToldOnceThroughASceneLoadAndItsEndOnceMore) {
    Boot({Easy(), Easy()});
    TapToStart();
    auto* notice = Find<SaveNoticeController>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->canvasGroup->alpha, 0.0f);

    SavedFiles::SavingFailed("the device's storage is full");
    Frames(2);
    EXPECT_EQ(notice->noticeTxt->text, "Progress can't be saved: the device's storage is full");
    Seconds(0.5);
    EXPECT_FLOAT_EQ(notice->canvasGroup->alpha, 1.0f);
    // The next level's scene load keeps the notice up where it was.
    SharedAssets::Get<UIEventSo>().InvokeNextLevelButtonClicked();
    Seconds(3.0);
    EXPECT_EQ(Find<SaveNoticeController>(), notice);
    EXPECT_EQ(NoticeCount(), 1);  // the new start scene's copy removed itself
    EXPECT_FLOAT_EQ(notice->canvasGroup->alpha, 1.0f);
    // More failures of the same run say nothing more.
    SavedFiles::SavingFailed("the storage reports an error");
    Seconds(2.0);
    EXPECT_EQ(notice->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(notice->IsShowing());
    Seconds(3.0);
    EXPECT_EQ(notice->canvasGroup->alpha, 0.0f);

    SavedFiles::SavingWorks();
    Frames(2);
    EXPECT_EQ(notice->noticeTxt->text, "Progress is saved again");
    Seconds(0.5);
    EXPECT_FLOAT_EQ(notice->canvasGroup->alpha, 1.0f);
    Seconds(2.5);
    EXPECT_EQ(notice->canvasGroup->alpha, 0.0f);
    // A new failure later is a new run of failures.
    SavedFiles::SavingFailed("the storage is read-only");
    Frames(2);
    EXPECT_EQ(notice->noticeTxt->text, "Progress can't be saved: the storage is read-only");
}

// Told at the start of a run, before the first tap: over the start screen; the next notice
// waits for the first to go rather than cutting it short.
TEST_F(GameFixture, NoticesOfTheStartShowOverTheStartScreenOneAfterTheOther) {
    SavedFiles::SavingFailed("too many files are open");
    SavedFiles::SavingWorks();
    Boot({Easy()});
    auto* notice = Find<SaveNoticeController>();
    ASSERT_NE(notice, nullptr);
    Seconds(3.5);
    EXPECT_FLOAT_EQ(notice->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(notice->noticeTxt->text, "Progress can't be saved: too many files are open");
    Seconds(2.0);
    EXPECT_EQ(notice->noticeTxt->text, "Progress is saved again");
}

// Once nothing of the run will be kept, neither failures nor writes that work change that.
TEST_F(GameFixture, ARunThatWillNotBeKeptIsToldSoOnceAndNothingMore) {
    Boot({Easy()});
    auto* notice = Find<SaveNoticeController>();
    ASSERT_NE(notice, nullptr);
    SavedFiles::WillNotBeKept("it was saved by a newer version of the game");
    SavedFiles::SavingWorks();
    SavedFiles::SavingFailed("the storage reports an error");
    SavedFiles::WillNotBeKept("the storage reports an error");
    Seconds(0.5);
    EXPECT_EQ(notice->noticeTxt->text,
              "Progress won't be kept: it was saved by a newer version of the game");
    Seconds(5.0);
    EXPECT_FALSE(notice->IsShowing());
    EXPECT_FALSE(SavedFiles::TakeNotice().has_value());
    EXPECT_EQ(SavedFiles::Current(), SavedFiles::Saving::NotKept);
}
