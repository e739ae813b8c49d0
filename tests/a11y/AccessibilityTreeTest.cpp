// The running program as assistive technologies see it, read over AT-SPI from a separate
// process: names and roles of the controls a user reaches, and the Tab order.
// Runs the real program (built for a local usage host) with a throwaway home folder.

#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../TempFolder.h"

namespace {

const char* gProgram = nullptr;

// Roles are compared as values: each at-spi release spells their names its own way.
struct Node {
    AtspiRole role;
    std::string name;
    bool focused;
    bool showing;
    std::string labelledBy;  // the name of what names it, if anything does
    int caret;               // where the caret stands in its text; -1 if not there
};

std::string Take(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

std::string LabelledBy(AtspiAccessible* accessible) {
    std::string label;
    GArray* relations = atspi_accessible_get_relation_set(accessible, nullptr);
    for (guint i = 0; relations && i < relations->len; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY && label.empty()) {
            AtspiAccessible* target = atspi_relation_get_target(relation, 0);
            label = Take(atspi_accessible_get_name(target, nullptr));
            g_object_unref(target);
        }
        g_object_unref(relation);
    }
    if (relations) g_array_free(relations, TRUE);
    return label;
}

int Caret(AtspiAccessible* accessible) {
    AtspiText* text = atspi_accessible_get_text_iface(accessible);
    if (!text) return -1;
    const int offset = atspi_text_get_caret_offset(text, nullptr);
    g_object_unref(text);
    return offset;
}

void Collect(AtspiAccessible* accessible, std::vector<Node>& nodes, int depth = 0) {
    if (!accessible || depth > 30) return;
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    nodes.push_back({atspi_accessible_get_role(accessible, nullptr),
                     Take(atspi_accessible_get_name(accessible, nullptr)),
                     static_cast<bool>(atspi_state_set_contains(states, ATSPI_STATE_FOCUSED)),
                     static_cast<bool>(atspi_state_set_contains(states, ATSPI_STATE_SHOWING)),
                     LabelledBy(accessible), Caret(accessible)});
    g_object_unref(states);
    const int children = atspi_accessible_get_child_count(accessible, nullptr);
    for (int i = 0; i < children; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, nullptr);
        Collect(child, nodes, depth + 1);
        if (child) g_object_unref(child);
    }
}

std::string RoleName(AtspiRole role) { return Take(atspi_role_get_name(role)); }

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class AccessibilityTree : public ::testing::Test {
protected:
    zq::test::TempFolder home;
    pid_t program = -1;

    void TearDown() override {
        if (program > 0) {
            ::kill(program, SIGTERM);
            ::waitpid(program, nullptr, 0);
        }
    }

    void StartProgram() {
        program = ::fork();
        if (program == 0) {
            // Over the home folder the program takes its setting from: the password
            // database's, whatever $HOME says.
            const passwd* user = ::getpwuid(::getuid());
            const char* realHome = user && user->pw_dir ? user->pw_dir : "/root";
            ::execlp("unshare", "unshare", "-m", "sh", "-c", "mount --bind \"$0\" \"$1\" && exec \"$2\"",
                     home.Path().c_str(), realHome, gProgram, nullptr);
            _exit(127);
        }
    }

    // The program's accessible tree, flattened, once its window is there.
    std::vector<Node> Tree() {
        std::vector<Node> nodes;
        AtspiAccessible* desktop = atspi_get_desktop(0);
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        for (int i = 0; i < apps; ++i) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (app && static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == program) {
                Collect(app, nodes);
            }
            if (app) g_object_unref(app);
        }
        g_object_unref(desktop);
        return nodes;
    }

    std::vector<Node> WaitForWindow() {
        std::vector<Node> nodes;
        WaitFor([&] {
            nodes = Tree();
            for (const auto& node : nodes) {
                if (node.role == ATSPI_ROLE_PUSH_BUTTON) return true;
            }
            return false;
        });
        return nodes;
    }

    static const Node* Find(const std::vector<Node>& nodes, AtspiRole role) {
        for (const auto& node : nodes) {
            if (node.role == role && node.showing) return &node;
        }
        return nullptr;
    }

    AtspiRole Focused() {
        for (const auto& node : Tree()) {
            if (node.focused) return node.role;
        }
        return ATSPI_ROLE_INVALID;
    }

    static void Keys(const char* keys) {
        const std::string command = std::string("xdotool ") + keys;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

TEST_F(AccessibilityTree, NamesRolesAndTabOrderInEntry) {
    StartProgram();
    const std::vector<Node> nodes = WaitForWindow();
    ASSERT_FALSE(nodes.empty());

    const Node* frame = Find(nodes, ATSPI_ROLE_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name, " Pengecekan Quota Zentra");
    const Node* box = Find(nodes, ATSPI_ROLE_TEXT);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Isikan Nomer Zentra Anda :");
    EXPECT_EQ(box->labelledBy, "Isikan Nomer Zentra Anda :");  // not the panel's caption
    const Node* button = Find(nodes, ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->name, "Save & Check");
    const Node* credit = Find(nodes, ATSPI_ROLE_LINK);
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->name, "zentraquota.example");

    // Keyboard input goes where the pointer is when no window manager runs.
    Keys("search --sync --onlyvisible --name 'Pengecekan Quota Zentra' mousemove --window %1 5 5");
    ASSERT_TRUE(WaitFor([&] { return Focused() == ATSPI_ROLE_TEXT; })) << RoleName(Focused());
    Keys("key Tab");
    EXPECT_TRUE(WaitFor([&] { return Focused() == ATSPI_ROLE_PUSH_BUTTON; })) << RoleName(Focused());
    Keys("key shift+Tab");
    EXPECT_TRUE(WaitFor([&] { return Focused() == ATSPI_ROLE_TEXT; })) << RoleName(Focused());
}

TEST_F(AccessibilityTree, ASavedNumberNamesWhatIsChecked) {
    zq::test::WriteBytes(home / "setting.cfg", " 370370367036 \r\n");
    StartProgram();
    const std::vector<Node> nodes = WaitForWindow();
    EXPECT_EQ(Find(nodes, ATSPI_ROLE_TEXT), nullptr);  // the number box is not there
    const Node* button = Find(nodes, ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->name, "Please wait");
    bool prompt = false;
    for (const auto& node : nodes) prompt = prompt || (node.name == "Cek Quota 123456789012" && node.showing);
    EXPECT_TRUE(prompt);

    // At the reveal the page takes the keyboard, with the caret at the top of its document,
    // where a screen reader starts reading; nothing of the hidden panel keeps the focus.
    Keys("search --sync --onlyvisible --name 'Pengecekan Quota Zentra' mousemove --window %1 5 5");
    const auto caretAtTheTop = [&] {
        bool inDocument = false;
        for (const auto& node : Tree()) {
            if (node.focused && !inDocument) return false;
            inDocument = inDocument || (node.role == ATSPI_ROLE_DOCUMENT_WEB && node.showing);
            if (inDocument && node.role == ATSPI_ROLE_PARAGRAPH) return node.caret == 0;
        }
        return false;
    };
    // The page may take as long as the program gives a server to answer (30 s) on a busy
    // machine, beside the four seconds before the reveal.
    EXPECT_TRUE(WaitFor(caretAtTheTop, 40000)) << [&] {
        std::string tree;
        for (const auto& node : Tree()) {
            tree += RoleName(node.role) + (node.focused ? " (focused)" : "") +
                    (node.caret >= 0 ? " caret " + std::to_string(node.caret) : "") + "; ";
        }
        return tree;
    }();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2 || ::getuid() != 0) {
        std::puts("needs the program to run and root for a private mount: skipped");
        return argc < 2 ? 2 : 77;
    }
    gProgram = argv[1];
    atspi_init();
    return RUN_ALL_TESTS();
}
