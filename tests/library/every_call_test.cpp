// Each file-system call of a load and of a save fails in turn, and nothing that is stored is lost.

#include <QCoreApplication>
#include <functional>

#include "library/failing_calls.h"
#include "support/fixture.h"

namespace {

using Fault = FailingCalls::Fault;
using Files = QMap<QString, QByteArray>;
/// All that an operator would miss, by what it belongs to.
using Facts = std::map<QString, QString>;

// `failing` lives until `work` has returned, so the calls that a test makes before and after are
// spared.
template <typename Work>
auto Suffer(Fault fault, int call, const Work& work) {
    const FailingCalls failing(fault, call);
    return work();
}

class EveryCall : public EngineTest {
protected:
    // The levels 10, 20 and 30 differ, so pixels that end up with the wrong task show. Both
    // recipes have a task "A", so a name alone does not tell which is meant.
    void SetUp() override {
        EngineTest::SetUp();
        Teach(NewTask(NewRecipe("Local"), "A"), 10);
        Teach(NewTask(Local(), "B"), 20);
        Teach(NewTask(NewRecipe("Other"), "A"), 30);
        RK_DETECTOR_PARAM limit("limit", RK_PARAM_INT, 5);
        share->AddParam(&limit, 1);
        // A key that the engine does not know stands for what a host adds to the header. The save
        // that follows has to keep it.
        Write("solutions/1_Local/info.json", Quoted("{'line':'north'}"));
        ASSERT_TRUE(engine->Save());
    }

    /// Its description tells it apart, whatever becomes of its name and its id.
    IDetectorSolution* NewRecipe(const QString& name) const {
        IDetectorSolution* solution = NewSolution(name);
        solution->GetSolutionInfo()->description = name;
        return solution;
    }

    IDetectorSolution* Local() const { return solutions->GetSolution(1); }

    /// A recipe from another machine, whose id and pixel files are those of the local one.
    void CopyFolderIn() {
        Write("solutions/1_Import/info.json",
              Quoted("{'solution_id':1, 'solution_name':'Import', 'line':'south',"
                     "'solution_description':'Import'}"));
        // A plain copy, so it also names the matrix files of the local recipe.
        Write("solutions/1_Import/1_A.json", Read("solutions/1_Local/1_A.json"));
        solutions->ReLoad();
    }

    // Changes the names of the folder and of the task file along with the pixels, so that one save
    // has to move and rewrite at once.
    void RenameAndTeach() const {
        Local()->GetSolutionInfo()->name = "Renamed";
        Local()->GetTask(1)->GetTaskInfo()->name = "K";
        Teach(Local()->GetTask(1), 11);
    }

    Facts Held() const {
        Facts facts;
        const auto add = [&](const QString& what, const QVariant& value) {
            // emplace refuses a key that is there already, so a recipe that was loaded twice fails
            // the test.
            EXPECT_TRUE(facts.emplace(what, value.toString()).second) << qPrintable(what);
        };
        for (IDetectorSolution* solution : Listed(solutions, &IDetectorSolutionMgr::GetSolutions)) {
            const QString recipe = solution->GetSolutionInfo()->description;
            add(recipe, solution->GetSolutionInfo()->name);
            for (const QString& name : solution->GetTaskNames()) {
                IDetectorTask* task = solution->GetTask(name);
                const QString prefix = recipe + ' ' + QString::number(task->GetID());
                add(prefix + " name", task->GetTaskInfo()->name);
                add(prefix + " image", ImageLevel(task));
                add(prefix + " matrix", MatrixLevel(task));
                add(prefix + " value", task->GetAlgorithm(1)->GetParamValue("t0"));
            }
        }
        // Read from the disk, because the engine's interface is not asked for keys of the host's.
        for (const QString& folder : Entries("solutions")) {
            const QString header = "solutions/" + folder + "/info.json";
            if (QFile::exists(header) && ReadJson(header)["line"].isString()) {
                add("the host's key " + ReadJson(header)["line"].toString(), true);
            }
        }
        const RK_DETECTOR_PARAM* limit = share->GetParam("limit", 1);
        // A lost parameter becomes an empty text, which differs from the "5" that was stored,
        // instead of a crash.
        add("shared", limit ? limit->value : QVariant());
        add("libraries", libs->GetLibNames().join(','));
        return facts;
    }

    // The restart makes Held tell what the disk has. If the start fails there are no facts, which
    // no comparison with the stored ones lets pass.
    Facts Stored() {
        Stop();
        return Start() ? Held() : Facts();
    }

    /// Ends the engine and goes on in a new application folder that holds `files`.
    void Enter(const Files& files) {
        Stop();
        TakeLog();
        const QString former = QDir::currentPath();
        // A new path each time, so that what Qt remembers of an INI file under one path does not
        // reach the next attempt.
        const QString folder = m_Root + '/' + QString::number(++m_Folders);
        ASSERT_TRUE(QDir().mkdir(folder) && QDir::setCurrent(folder));
        // The root stays, since the numbered folders lie in it.
        if (former != m_Root) {
            QDir(former).removeRecursively();
        }
        for (auto file = files.begin(); file != files.end(); ++file) {
            Write(file.key(), file.value());
        }
    }

    /// Has `attempt` make each call fail in turn, in each way, always from the files of now.
    void ForEveryCall(const std::function<void(Fault, int)>& attempt) {
        // Stopping writes the pending settings, which the snapshot then includes.
        Stop();
        const Files files = Snapshot();
        int failed = 0;
        for (const Fault fault : {Fault::Glitch, Fault::DiskFull, Fault::DiskGone}) {
            // Runs until `call` lies beyond the last call that the attempt makes. With 12 calls, 0
            // to 11 fail in turn and 12 ends the loop. The break skips the increments, so `failed`
            // counts just the attempts in which a call did fail.
            for (int call = 0;; ++call, ++failed) {
                Enter(files);
                attempt(fault, call);
                if (!FailingCalls::FirstFailed()) {
                    break;
                }
                // Ends at the first loss, while the fault and the call that caused it are still
                // known.
                ASSERT_FALSE(HasFailure()) << "fault " << static_cast<int>(fault) << " at call "
                                           << call << ", " << FailingCalls::FirstFailed();
            }
        }
        // If no call were made to fail, each loop would end at once and the test would pass
        // without having tried anything.
        EXPECT_GT(failed, 10) << "the calls are not interposed";
        RecordProperty("failed_calls", failed);
    }

    /// `edit` comes before the fault, and `save` suffers it.
    void ExpectNoLoss(const std::function<void()>& edit, const std::function<bool()>& save) {
        const Facts before = Stored();
        ForEveryCall([&](Fault fault, int call) {
            ASSERT_TRUE(Start());
            edit();
            const bool saved = Suffer(fault, call, save);
            // Taken after the save, because `save` may itself edit, as when it deletes a task. It
            // is what the engine holds in memory, whether or not that reached the disk.
            const Facts wanted = Held();
            const Files leftByTheFault = Snapshot();

            // First outcome: the engine lives on, and a further save without a fault has to bring
            // everything to the disk.
            EXPECT_TRUE(engine->Save());
            EXPECT_EQ(Stored(), wanted) << "after a further save";

            // Second outcome: the engine ends right after the fault, so the files go back to how
            // it left them. A save that gave true has to be complete; after a false one, each fact
            // may be the old or the new.
            Enter(leftByTheFault);
            if (saved) {
                EXPECT_EQ(Stored(), wanted) << "after a save that gave true";
            } else {
                ExpectEachOldOrNew(Stored(), before, wanted);
            }
        });
    }

    // Takes copies, because operator[] adds a missing key with an empty text. Going through
    // `found` catches facts that nobody stored, and going through `before` those that were lost.
    // For a value of 10 that was to become 11, both pass, but 30 or nothing fails. A fact that the
    // edit removed may be absent.
    static void ExpectEachOldOrNew(Facts found, Facts before, Facts wanted) {
        for (const Facts& facts : {found, before}) {
            for (const auto& [what, value] : facts) {
                EXPECT_THAT(found[what], testing::AnyOf(before[what], wanted[what]))
                    << qPrintable(what);
            }
        }
    }

    const std::function<bool()> saveAll = [this] { return engine->Save(); };
    const std::function<bool()> saveByNames = [this] { return engine->SaveByNames({"A"}); };

private:
    QString m_Root = QDir::currentPath();
    int m_Folders = 0;
};

TEST_F(EveryCall, OfALoad) {
    CopyFolderIn();
    Write("solutions/single.json", Quoted("{'solution_id':3, 'solution_description':'Single'}"));
    const Facts before = Stored();
    ForEveryCall([&](Fault fault, int call) {
        // After a failed start there is no engine to save. After one that succeeded, the save must
        // not write over what the load could not read.
        if (Suffer(fault, call, [&] { return Start(); })) {
            engine->Save();
        }
        EXPECT_EQ(Stored(), before);
    });
}

TEST_F(EveryCall, OfWritingTheSettings) {
    const Facts before = Stored();
    ForEveryCall([&](Fault fault, int call) {
        ASSERT_TRUE(Start());
        settings->SetValue("operator", "Ada");
        // The change is written as the engine ends. Held does not look at "operator", so the new
        // value may be lost, but not what was stored before.
        Suffer(fault, call, [&] { Stop(); });
        QFile::remove("systemInfo.ini.lock");  // Or else Qt waits for it to go stale.
        EXPECT_EQ(Stored(), before);
    });
}

// What the first write failed to read must not pass, in the second, for what a host has removed.
TEST_F(EveryCall, OfWritingTheSettingsTwice) {
    const Facts before = Stored();
    ForEveryCall([&](Fault fault, int call) {
        ASSERT_TRUE(Start());
        for (int write = 0; write < 2; ++write) {
            int argc = 0;
            // Gives the first write an event loop: processEvents delivers the request that Qt
            // posted for the change. The second write comes from the stop instead.
            const QCoreApplication application(argc, nullptr);
            // Qt reads the file again only if it has changed, and it is this reading that the
            // fault has to hit.
            Write("systemInfo.ini", Read("systemInfo.ini") + "; so that Qt reads it again\n");
            settings->SetValue("operator", write);
            Suffer(fault, call, [&] { write == 0 ? QCoreApplication::processEvents() : Stop(); });
            QFile::remove("systemInfo.ini.lock");
        }
        EXPECT_EQ(Stored(), before);
    });
}

TEST_F(EveryCall, OfASaveAfterRenaming) {
    ExpectNoLoss([&] { RenameAndTeach(); }, saveAll);
}

TEST_F(EveryCall, OfASaveByNamesAfterRenaming) {
    ExpectNoLoss([&] { RenameAndTeach(); }, saveByNames);
}

TEST_F(EveryCall, OfASaveThatAddsOneSolutionAndRemovesAnother) {
    const auto edit = [&] {
        solutions->DeleteSolution(2);
        Teach(NewTask(NewRecipe("New"), "A"), 40);
    };
    ExpectNoLoss(edit, saveByNames);
}

TEST_F(EveryCall, OfDeletingATaskAndSaving) {
    // The deletion is part of `save`, so its own calls fail in turn too. If it gives false, the
    // save is left out and the whole counts as failed.
    ExpectNoLoss([] {}, [&] { return Local()->DeleteTask("B") && engine->Save(); });
}

TEST_F(EveryCall, OfASaveAfterAnImport) {
    // Comes before ExpectNoLoss, so that the import is among the facts to keep. Teaching the local
    // task must leave the imported one's pixels as they were, though both came with the same ids.
    CopyFolderIn();
    ExpectNoLoss([&] { Teach(Local()->GetTask(1), 11); }, saveByNames);
}

}  // namespace
