#pragma once

#include "editor/EditorChanges.h"
#include "editor/ExportVoice.h"
#include "model/AIModel.h"
#include "model/ZoomRegion.h"

#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrava {

// One reading of every derived value of KESTRAVA_EDITOR_DERIVED, field by row name.
struct DerivedValues {
    bool scriptLocked = false;
    bool canExport = false;
    bool canSplit = false;
    bool canRecordCommand = false;
    bool hasChanges = false;
    std::optional<QUrl> firstCutURL;
    QString title;
    QString voiceCTA;
    ExportVoice exportVoice;
    QString plannerModel;
    bool needsSignIn = false;
    std::optional<std::vector<AIModel>> offeredModels;
    std::optional<ZoomRegion> editingFrame;
    QString undoName;
    QString redoName;
    bool canUndo = false;
    bool canRedo = false;
};

// The batch of changes being collected and what the last notice announced.
struct EditorNotices {
    // Open batches; the notice goes out when the outermost one ends.
    int depth = 0;
    EditorChanges pending;
    // Something besides the playhead was written or asked for in this batch, so every derived value
    // is read again; a batch of playhead moves reads only the split's availability.
    bool readAll = false;
    DerivedValues announced;
    QMetaObject::Connection reviewWatch;
};

// Collects the writes of its scope into the model's current batch; the outermost one sends the notice.
template <typename Model> class NoticeBatch {
public:
    // `readAll` false: only the playhead is written.
    explicit NoticeBatch(Model& model, bool readAll = true)
        : model_(model)
    {
        ++model_.notices_.depth;
        model_.notices_.readAll = model_.notices_.readAll || readAll;
    }
    ~NoticeBatch()
    {
        if (--model_.notices_.depth == 0)
            model_.announce();
    }
    NoticeBatch(const NoticeBatch&) = delete;
    NoticeBatch& operator=(const NoticeBatch&) = delete;

private:
    Model& model_;
};

// The batches of one task of the model: one is open while the task runs and closed at each wait,
// so each step between two waits sends one notice. Every co_await of the task goes through it:
// `co_await steps(work)`.
template <typename Model> class TaskSteps {
public:
    explicit TaskSteps(Model& model)
        : model_(model)
    {
        begin();
    }
    ~TaskSteps() { end(); }
    TaskSteps(const TaskSteps&) = delete;
    TaskSteps& operator=(const TaskSteps&) = delete;

    template <typename Awaitable> class Await {
    public:
        Await(TaskSteps& steps, Awaitable&& awaitable)
            : steps_(steps)
            , awaitable_(std::forward<Awaitable>(awaitable))
            , awaiter_(awaitable_.operator co_await())
        {
        }
        // Every co_await ends a step, whether or not the work has already finished.
        bool await_ready()
        {
            steps_.end();
            return awaiter_.await_ready();
        }
        template <typename Handle> auto await_suspend(Handle handle) { return awaiter_.await_suspend(handle); }
        decltype(auto) await_resume()
        {
            steps_.begin();
            return awaiter_.await_resume();
        }

    private:
        TaskSteps& steps_;
        Awaitable awaitable_;
        decltype(std::declval<std::remove_reference_t<Awaitable>&>().operator co_await()) awaiter_;
    };

    template <typename Awaitable> Await<Awaitable> operator()(Awaitable&& awaitable)
    {
        return Await<Awaitable>(*this, std::forward<Awaitable>(awaitable));
    }

private:
    void begin()
    {
        if (open_)
            return;
        open_ = true;
        ++model_.notices_.depth;
        model_.notices_.readAll = true;
    }
    void end()
    {
        if (!open_)
            return;
        open_ = false;
        if (--model_.notices_.depth == 0)
            model_.announce();
    }

    Model& model_;
    bool open_ = false;
};

} // namespace kestrava
