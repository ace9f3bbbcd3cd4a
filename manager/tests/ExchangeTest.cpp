// The server exchange end to end: the real reference server on 127.0.0.1,
// the real archiver, the manager's windows driven as a user would.
#include "ExchangeFiles.h"
#include "SafeArchive.h"
#include "ServerExchange.h"
#include "TestSupport.h"
#include "UpdatePackage.h"
#include "cls_XMLHTTP_FileTransfer.h"
#include "frm_ABOUT.h"
#include "frm_IMPORT.h"
#include "frm_LOGIN.h"
#include "frm_MAIN.h"
#include "frm_TRANSFER.h"
#include "ReasonMessages.h"
#include "pub_INI.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <deque>
#include <fstream>
#include <future>
#include <thread>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using vandrel::Q;
using manager::frm_ABOUT;
using manager::frm_IMPORT;
using manager::frm_LOGIN;
using manager::frm_MAIN;
using manager::frm_TRANSFER;
using Act = manager::frm_MAIN::Act;

namespace {

const std::string kLogin = "іван & co";
const std::string kPassword = "p@ss word&1";

class MemoryStore : public manager::CredentialStore {
public:
    explicit MemoryStore(std::map<std::string, std::string>& saved, bool available = true)
        : m_saved(saved), m_available(available) {}
    bool Available() override { return m_available; }
    std::optional<std::string> Read(const std::string& login) override {
        const auto it = m_saved.find(login);
        return it == m_saved.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(const std::string& login, const std::string& password) override {
        m_saved[login] = password;
        return true;
    }
    bool Remove(const std::string& login) override {
        m_saved.erase(login);
        return true;
    }

private:
    std::map<std::string, std::string>& m_saved;
    bool m_available;
};

// Acts on each modal window as it appears, by its object name.
class ModalDriver : public QObject {
public:
    std::map<QString, std::function<void(QWidget*)>> on;
    QStringList seen;
    ModalDriver() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == m_last) return;
            m_last = w;
            seen << w->objectName();
            const auto it = on.find(w->objectName());
            if (it != on.end()) it->second(w);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// An HTTP server that answers every request with what the test says.
class FakeServer : public QTcpServer {
public:
    std::deque<QByteArray> answers;  // one a request, in order
    int status = 200;
    bool silent = false;  // accept and never answer
    bool noLength = false;  // an answer that ends when the connection does
    bool hangUp = false;    // close as soon as the request begins, answering nothing
    bool plainAtOnce = false;  // speak plain HTTP before the client said a word (to a TLS client)
    QByteArray reasonPhrase = "Fake";
    bool drip = false;  // the headers, then a byte of the answer every 300 ms
    // Whole answers without a body ("HTTP/1.1 503 ...\r\n...\r\n") given to
    // the first requests, one each, before the usual answer.
    std::deque<QByteArray> refusals;
    int requests = 0;   // requests answered or held
    FakeServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                if (plainAtOnce) s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (hangUp) {
                        s->readAll();  // unread bytes would make the close a reset
                        s->disconnectFromHost();
                        return;
                    }
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n")) return;
                    ++requests;
                    if (silent) return;
                    if (!refusals.empty()) {
                        s->write(refusals.front());
                        refusals.pop_front();
                        s->disconnectFromHost();
                        m_request.clear();
                        return;
                    }
                    if (drip) {
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
                        auto* timer = new QTimer(s);
                        QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("x"); });
                        timer->start(300);
                        m_request.clear();
                        return;
                    }
                    // The body of a POST may follow; answer once the headers are in.
                    const QByteArray answer = answers.empty() ? QByteArray() : answers.front();
                    if (!answers.empty()) answers.pop_front();
                    const QByteArray length =
                        noLength ? QByteArray() : "Content-Length: " + QByteArray::number(answer.size()) + "\r\n";
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " " + reasonPhrase + "\r\n" + length +
                             "Connection: close\r\n\r\n" + answer);
                    s->disconnectFromHost();
                    m_request.clear();
                });
            }
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(serverPort()); }

private:
    QByteArray m_request;
};

class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        install.CopyInstalled("Lang/Stationdesk.xml");
        install.CopyInstalled("Dic");
        install.CopyInstalled("vandrel.ini");
        fs::create_symlink(VANDREL_ARCHIVER, install.Path("7za"));
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
        serverRoot = install.Path("server");
        for (const char* code : {"322805", "322905", "452108"})
            install.CopyInstalled(std::string("Data/") + code + "_TRA.xml");
        fs::create_directories(serverRoot + "/offered");
        for (const char* code : {"322805", "322905", "452108"})
            fs::rename(install.Path(std::string("Data/") + code + "_TRA.xml"), serverRoot + "/offered/" + code + "_TRA.xml");
        // One of the three is already here.
        fs::copy_file(serverRoot + "/offered/322805_TRA.xml", install.Path("Data/322805_TRA.xml"));
        StartServer();
    }
    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(5000);
        }
    }
    void StartServer(const QStringList& extra = {}) {
        const QString exe = QString::fromStdString(std::string(VANDREL_BINARY_DIR) + "/bin/vandrel-exchange-server");
        ASSERT_EQ(vtest::RunTool(exe, {"--root", Q(serverRoot), "--add-user", Q(kLogin)}, {}, 60000, kPassword + "\n").exitCode, 0);
        server.start(exe, QStringList{"--root", Q(serverRoot), "--port", "0"} + extra);
        ASSERT_TRUE(server.waitForReadyRead(10000));
        const QString line = QString::fromUtf8(server.readLine()).trimmed();
        ASSERT_TRUE(line.startsWith("listening on http://127.0.0.1:") || line.startsWith("listening on https://127.0.0.1:"))
            << line.toStdString();
        pub_INI::SetIni("Stationdesk", "Url", S(line.mid(13)));
    }
    static std::string S(const QString& s) { return s.toStdString(); }

    std::unique_ptr<frm_MAIN> Open(bool storeAvailable = true) {
        auto w = std::make_unique<frm_MAIN>(xml, std::make_unique<MemoryStore>(saved, storeAvailable));
        w->Start();
        return w;
    }
    // The login window filled in and confirmed.
    void LogIn(bool savePassword = false) {
        driver.on["frm_LOGIN"] = [savePassword](QWidget* w) {
            auto* login = static_cast<frm_LOGIN*>(w);
            login->LoginField()->setText(Q(kLogin));
            if (login->PasswordField()->text().isEmpty()) login->PasswordField()->setText(Q(kPassword));
            login->SavePassword()->setChecked(savePassword);
            QTest::mouseClick(login->OkButton(), Qt::LeftButton);
        };
    }
    // From here on, the details of each message are kept too.
    void RecordDetails() {
        pub_LANG::SetPresenter([this](const pub_LANG::Message& m) {
            messages.messages.push_back(m);
            details.push_back(pub_LANG::PresentedDetails());
            return messages.answer;
        });
    }
    std::vector<int> MessageNumbers() const {
        std::vector<int> n;
        for (const auto& m : messages.messages) n.push_back(m.number);
        return n;
    }

    vtest::ScratchInstall install{"Stationdesk"};
    vtest::MessageRecorder messages{pub_LANG::kYes};
    std::vector<std::string> details;  // with RecordDetails
    std::map<std::string, std::string> saved;
    std::string serverRoot;
    QProcess server;
    cls_XML xml;
    ModalDriver driver;
};

// A copy of the 7z bomb (vtest::Bombs) below the installation, out of Tmp/,
// with its member renamed to `name`.
QByteArray RenamedBomb(const vtest::ScratchInstall& install, const std::string& name) {
    const std::string copy = install.Path("bombs/" + name + ".7z");
    fs::create_directories(install.Path("bombs"));
    fs::copy_file(vtest::Bombs().sevenZip, copy, fs::copy_options::overwrite_existing);
    QProcess rename;
    rename.start(VANDREL_ARCHIVER, {"rn", Q(copy), "zeros", Q(name)});
    EXPECT_TRUE(rename.waitForFinished(60000));
    return QByteArray::fromStdString(vtest::ReadFile(copy));
}

// The 7z bomb as a program update that the installation's key (key.sec
// beside update_key.pub) has signed: its one file "Actwriter" is the
// 2 GiB of zeros, as its manifest says, hash and size.
QByteArray SignedBomb(const vtest::ScratchInstall& install) {
    RenamedBomb(install, "Actwriter");
    const std::string manifest = "VERSION 9.9.9\n" + std::string(vtest::kBombSha256) + "  " +
                                 std::to_string(vtest::kBombBytes) + "  Actwriter\n";
    const std::string hex = vtest::ReadFile(install.Path("key.sec"));
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    unsigned char sig[crypto_sign_BYTES];
    EXPECT_EQ(sodium_hex2bin(sk, sizeof sk, hex.c_str(), hex.size(), "\n", nullptr, nullptr), 0);
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), sk);
    char sigHex[sizeof sig * 2 + 1];
    sodium_bin2hex(sigHex, sizeof sigHex, sig, sizeof sig);
    install.Write("bombs/MANIFEST", manifest);
    install.Write("bombs/MANIFEST.sig", std::string(sigHex) + "\n");
    QProcess p;
    p.setWorkingDirectory(Q(install.Path("bombs")));
    p.start(VANDREL_ARCHIVER, {"a", "-t7z", "Actwriter.7z", "MANIFEST", "MANIFEST.sig"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QByteArray::fromStdString(vtest::ReadFile(install.Path("bombs/Actwriter.7z")));
}

// An archive packed by the real archiver from files below the installation.
QByteArray Packed(const vtest::ScratchInstall& install, const std::string& folder, const std::string& name) {
    const std::string archive = install.Path(folder + ".7z");
    fs::remove(archive);
    QProcess p;
    p.setWorkingDirectory(Q(install.Path(folder)));
    p.start(VANDREL_ARCHIVER, {"a", "-t7z", Q(archive), Q(name)});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QByteArray::fromStdString(vtest::ReadFile(archive));
}

}  // namespace

TEST_F(Exchange, RequestUrlAndUploadBody) {
    EXPECT_EQ(manager::cls_XMLHTTP_FileTransfer::RequestUrl("http://h:1", "/export", "a & b", "p=1&q 2"),
              "http://h:1/export?login=a%20%26%20b&pass=p%3D1%26q%202");
    install.Write("Tmp/x.bin", std::string("\x00\x01zip", 5));
    std::string body, error;
    ASSERT_TRUE(manager::cls_XMLHTTP_FileTransfer::UploadBody(install.Path("Tmp/x.bin"), body, error));
    auto doc = vandrel::ParseXmlMemory(body, "", {});
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(root->name)), "root");
    xmlNodePtr file = vandrel::FirstChildElement(root, "FILE");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlGetNsProp(file, BAD_CAST "dt", BAD_CAST "urn:schemas-microsoft-com:datatypes")),
                 "bin.base64");
    EXPECT_EQ(vandrel::NodeText(file), "AAF6aXA=");
    EXPECT_EQ(frm_TRANSFER::CaptionAfter(" Стелвар: Обмін даними з сервером", 3), " Стелвар: Обмін даними з сервером: 3 сек.");
}

TEST_F(Exchange, ImportTwoOfThreeOfferedStations) {
    auto w = Open();
    LogIn();
    bool listed = false;
    driver.on["frm_IMPORT"] = [&](QWidget* dialog) {
        auto* window = static_cast<frm_IMPORT*>(dialog);
        QTreeWidget* lst = window->List();
        listed = true;
        EXPECT_EQ(lst->topLevelItemCount(), 2);  // 322805 is here already
        for (int i = 0; i < lst->topLevelItemCount(); ++i) EXPECT_NE(lst->topLevelItem(i)->text(3), "322805");
        EXPECT_EQ(lst->topLevelItem(0)->text(0), "1");
        EXPECT_FALSE(lst->topLevelItem(0)->text(1).isEmpty());  // the type's name
        EXPECT_FALSE(window->ImportButton()->isEnabled());
        lst->topLevelItem(1)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(window->ImportButton()->isEnabled());
        lst->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(window->ImportButton()->isEnabled());
        QTest::keyClick(lst, Qt::Key_A, Qt::ShiftModifier);
        EXPECT_TRUE(window->ImportButton()->isEnabled());
        QTest::mouseClick(window->ImportButton(), Qt::LeftButton);
    };
    w->Action(frm_MAIN::Act::Import)->trigger();
    EXPECT_TRUE(listed);
    EXPECT_EQ(vtest::ReadFile(install.Path("Data/322905_TRA.xml")), vtest::ReadFile(serverRoot + "/offered/322905_TRA.xml"));
    EXPECT_EQ(vtest::ReadFile(install.Path("Data/452108_TRA.xml")), vtest::ReadFile(serverRoot + "/offered/452108_TRA.xml"));
    EXPECT_NE(w->StationNode("S322905"), nullptr);
    EXPECT_NE(w->StationNode("S452108"), nullptr);
    EXPECT_EQ(MessageNumbers(), std::vector<int>{1});
    // The list that went back names the chosen stations only.
    const std::string back = vtest::FromCp1251(vtest::ReadFile(install.Path("Tmp/import_list.xml")));
    EXPECT_EQ(back.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u);
    EXPECT_EQ(back.find("322805"), std::string::npos);
}

TEST_F(Exchange, ExportArrivesByteForByteAndThePasswordIsKeptOnlyForTheRun) {
    auto w = Open();
    w->StationTree()->setCurrentItem(w->StationNode("S322805"));
    LogIn(/*savePassword=*/false);
    w->Action(frm_MAIN::Act::Export)->trigger();
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2, 3}));
    EXPECT_EQ(vtest::ReadFile(serverRoot + "/received/322805_TRA.xml"), vtest::ReadFile(install.Path("Data/322805_TRA.xml")));
    // Nothing of the password is stored, in the settings or the store.
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Pass"), "");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Login"), kLogin);
    EXPECT_EQ(vtest::ReadFile(install.Path("vandrel.ini")).find(kPassword), std::string::npos);
    // ... but it serves the next operation of this run, kept out of the field.
    std::string remembered;
    QString field;
    driver.on["frm_LOGIN"] = [&](QWidget* dialog) {
        auto* login = static_cast<frm_LOGIN*>(dialog);
        remembered = login->Password();
        field = login->PasswordField()->text();
        QTest::mouseClick(login->OkButton(), Qt::LeftButton);
    };
    w->Action(frm_MAIN::Act::Export)->trigger();
    EXPECT_EQ(remembered, kPassword);
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2, 3, 2, 3}));

    // Ticked, the password goes to the credential store and never the file.
    LogIn(/*savePassword=*/true);
    w->Action(frm_MAIN::Act::Export)->trigger();
    EXPECT_EQ(saved[kLogin], kPassword);
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Pass"), "");
}

TEST_F(Exchange, TheTransferWindowsPicturesGoRoundEveryTick) {
    manager::cls_XMLHTTP_FileTransfer transfer;
    frm_TRANSFER window(transfer, 1);
    EXPECT_EQ(window.VisiblePicture(), 0);
    window.Tick();
    EXPECT_EQ(window.VisiblePicture(), 1);
    for (int i = 0; i < 12; ++i) window.Tick();
    EXPECT_EQ(window.VisiblePicture(), 0);  // after the thirteenth, the first again
    EXPECT_TRUE(window.windowTitle().endsWith(": 0 сек."));
    // The window is wide enough for its caption with minutes of seconds on
    // the clock and the title bar's icon and buttons beside it.
    QFont bold = window.font();
    bold.setBold(true);
    EXPECT_GE(window.minimumWidth(),
              QFontMetrics(bold).horizontalAdvance(window.windowTitle().replace(": 0 сек.", ": 999 сек.")) + 100);
    // The row keeps the places of the hidden pictures: the one shown moves.
    window.layout()->activate();
    const auto* first = window.findChild<QLabel*>("img_COPY(0)");
    const auto* fifth = window.findChild<QLabel*>("img_COPY(4)");
    ASSERT_TRUE(first && fifth);
    EXPECT_GT(fifth->geometry().x(), first->geometry().x() + 3 * 18);
}

TEST_F(Exchange, WithoutACredentialStoreTheBoxIsDisabled) {
    MemoryStore none(saved, false);
    frm_LOGIN login(none);
    EXPECT_FALSE(login.SavePassword()->isEnabled());
    EXPECT_EQ(login.SavePassword()->toolTip(), "Пароль не можна зберегти: у системі немає сховища паролів.");
    // ... and the window says so itself, not only the tooltip.
    EXPECT_TRUE(login.NoStoreLabel()->isVisibleTo(&login));
    EXPECT_EQ(login.NoStoreLabel()->text(), login.SavePassword()->toolTip());
    MemoryStore some(saved, true);
    frm_LOGIN withStore(some);
    EXPECT_FALSE(withStore.NoStoreLabel()->isVisibleTo(&withStore));
    EXPECT_FALSE(login.OkButton()->isEnabled());
    login.LoginField()->setText("a");
    login.PasswordField()->setText("b");
    EXPECT_TRUE(login.OkButton()->isEnabled());
}

// A remembered password is replaced by what is typed, never added to: the
// user clicks into the field and types; the server gets the typed text only.
TEST_F(Exchange, TypedTextReplacesTheRememberedPassword) {
    saved[kLogin] = "stale";
    pub_INI::SetIni("Stationdesk", "Login", kLogin);
    auto w = Open();
    w->StationTree()->setCurrentItem(w->StationNode("S322805"));
    QString placeholder;
    driver.on["frm_LOGIN"] = [&](QWidget* dialog) {
        auto* login = static_cast<frm_LOGIN*>(dialog);
        QLineEdit* field = login->PasswordField();
        placeholder = field->placeholderText();
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(login->SavePassword()->isChecked());
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QTest::keyClicks(field, Q(kPassword));
        QTest::mouseClick(login->OkButton(), Qt::LeftButton);
    };
    w->Action(frm_MAIN::Act::Export)->trigger();
    EXPECT_EQ(placeholder, "збережений пароль; щоб змінити, введіть новий");
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2, 3}));  // accepted: not "stale" + the typed text
    EXPECT_TRUE(fs::exists(serverRoot + "/received/322805_TRA.xml"));
    EXPECT_EQ(saved[kLogin], kPassword);
}

TEST_F(Exchange, AnUpdateIsDownloadedAndTheNextLauncherAppliesIt) {
    std::string error;
    ASSERT_TRUE(vandrel::update::GenerateKeyPair(install.Path("update_key.pub"), install.Path("Tmp/key.sec"), error));
    install.Write("Tmp/pack/Actwriter", "the new act editor");
    ASSERT_TRUE(vandrel::update::MakePackage(install.Path("Tmp/pack"), install.Path("Tmp/key.sec"),
                                             serverRoot + "/update/current.7z", "1.1.0", error)) << error;
    auto w = Open();
    LogIn();
    w->Action(frm_MAIN::Act::Update)->trigger();
    EXPECT_EQ(MessageNumbers(), std::vector<int>{13});
    const std::string pending = pub_INI::GetIni("Stationdesk", "UpdateFile");
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(vtest::ReadFile(pending), vtest::ReadFile(serverRoot + "/update/current.7z"));

    const auto shownVersion = [] {
        frm_ABOUT about;
        const auto* label = about.findChild<QLabel*>("lbl_VER");
        return label ? label->text().toStdString() : std::string();
    };
    EXPECT_EQ(shownVersion().find("1.1.0"), std::string::npos);
    fs::copy_file(std::string(VANDREL_BINARY_DIR) + "/bin/Stelvar", install.Path("Stelvar"));
    QProcess::execute(QString::fromStdString(install.Path("Stelvar")), {});
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "the new act editor");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    // The About box tells the version the update brought.
    EXPECT_EQ(shownVersion(), "Версія 1.1.0");
}

TEST_F(Exchange, NotFoundShowsTheStatusAndChangesNothing) {
    auto w = Open();
    LogIn();
    RecordDetails();
    pub_INI::SetIni("Stationdesk", "UpdateFile", "");
    w->Action(frm_MAIN::Act::Update)->trigger();  // the server has no update: 404
    ASSERT_EQ(MessageNumbers(), std::vector<int>{3});
    EXPECT_NE(messages.messages[0].text.find("на сервері немає запитаних даних (код 404)"), std::string::npos)
        << messages.messages[0].text;
    EXPECT_EQ(details[0], "Технічні відомості: 404: Not Found");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");

    // A wrong password is the server's 401, and the user is told so.
    driver.on["frm_LOGIN"] = [](QWidget* dialog) {
        auto* login = static_cast<frm_LOGIN*>(dialog);
        login->LoginField()->setText(Q(kLogin));
        login->PasswordField()->setText("wrong");
        QTest::mouseClick(login->OkButton(), Qt::LeftButton);
    };
    w->Action(frm_MAIN::Act::Import)->trigger();
    ASSERT_EQ(MessageNumbers(), (std::vector<int>{3, 6}));
    EXPECT_NE(messages.messages[1].text.find("пароль"), std::string::npos);
    EXPECT_NE(details[1].find("401: Unauthorized"), std::string::npos);
    EXPECT_FALSE(fs::exists(install.Path("Data/322905_TRA.xml")));
}

// Whatever went wrong, the message says it in the user's language; what the
// server or the transfer library said is only in the details.
TEST_F(Exchange, FailuresAreToldInTheUsersLanguage) {
    FakeServer fake;
    quint16 closedPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        closedPort = gone.serverPort();
    }
    const std::string https = "https://127.0.0.1:" + std::to_string(fake.serverPort());
    const struct {
        const char* name;
        std::string url;
        std::function<void()> arrange;
        int message;
        const char* technical;
    } cases[] = {
        {"an unreachable server", "http://127.0.0.1:" + std::to_string(closedPort), [] {}, 8, "connect"},
        {"a TLS failure", https, [&] { fake.plainAtOnce = true; }, 9, "SSL"},
        {"a 403", fake.Url(), [&] { fake.status = 403; fake.reasonPhrase = "Forbidden"; }, 6, "403: Forbidden"},
        {"an empty answer", fake.Url(), [&] { fake.hangUp = true; }, 8, "Server returned nothing"},
        // Asked to come back later than the transfer would wait: told at once.
        {"a busy server", fake.Url(),
         [&] { fake.refusals = {"HTTP/1.1 503 Service Unavailable\r\nRetry-After: 30\r\nContent-Length: 0\r\n\r\n"}; }, 3,
         "503: Service Unavailable"},
    };
    pub_INI::SetIni("Stationdesk", "IdleTimeoutSeconds", "10");
    auto w = Open();
    RecordDetails();
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    for (const char* language : {"UKR", "RUS"}) {
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.name);
            fake.status = 200;
            fake.reasonPhrase = "Fake";
            fake.hangUp = fake.plainAtOnce = false;
            fake.refusals.clear();
            c.arrange();
            pub_INI::SetIni("Stationdesk", "Url", c.url);
            messages.messages.clear();
            details.clear();
            LogIn();
            w->Action(frm_MAIN::Act::Update)->trigger();
            ASSERT_EQ(MessageNumbers(), std::vector<int>{c.message});
            const pub_LANG::Message& m = messages.messages[0];
            EXPECT_FALSE(english.match(Q(m.title + "\n" + m.text)).hasMatch()) << m.text;
            EXPECT_NE(details[0].find(c.technical), std::string::npos) << details[0];
        }
    }
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
}

TEST_F(Exchange, CancelEscapeAndTheCloseBoxAllAbortTheRequest) {
    FakeServer silent;
    silent.silent = true;
    pub_INI::SetIni("Stationdesk", "Url", silent.Url());
    auto w = Open();
    const struct {
        const char* name;
        std::function<void(frm_TRANSFER*)> abort;
    } ways[] = {
        {"Перервати", [](frm_TRANSFER* t) { QTest::mouseClick(t->CancelButton(), Qt::LeftButton); }},
        {"Escape", [](frm_TRANSFER* t) { QTest::keyClick(t, Qt::Key_Escape); }},
        {"the close box", [](frm_TRANSFER* t) { t->close(); }},
    };
    for (const auto& way : ways) {
        messages.messages.clear();
        driver.seen.clear();
        LogIn();
        bool stillOpen = false;
        driver.on["frm_TRANSFER"] = [&](QWidget* dialog) {
            QTimer::singleShot(300, dialog, [&, dialog] {
                auto* transfer = static_cast<frm_TRANSFER*>(dialog);
                way.abort(transfer);
                stillOpen = transfer->isVisible();
            });
        };
        w->Action(frm_MAIN::Act::Update)->trigger();
        EXPECT_TRUE(driver.seen.contains("frm_TRANSFER")) << way.name;
        EXPECT_FALSE(stillOpen) << way.name;
        // Nothing of the aborted request comes later either.
        QTest::qWait(700);
        EXPECT_TRUE(messages.messages.empty()) << way.name;  // cancelled, not an error of the server
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "") << way.name;
        std::vector<std::string> tmp;
        for (const auto& e : fs::directory_iterator(install.Path("Tmp"))) tmp.push_back(e.path().filename().string());
        EXPECT_TRUE(tmp.empty()) << way.name << ": " << tmp.front();
    }
}

TEST_F(Exchange, AnAnswerAboveTheLimitIsCutOffAndNothingIsKept) {
    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    pub_INI::SetIni("Stationdesk", "MaxAnswerMB", "1");
    auto w = Open();
    for (const bool announced : {true, false}) {
        messages.messages.clear();
        fake.noLength = !announced;
        fake.answers = {QByteArray(3 * 1024 * 1024, 'x')};
        LogIn();
        w->Action(frm_MAIN::Act::Update)->trigger();
        ASSERT_EQ(MessageNumbers(), std::vector<int>{7}) << announced;
        EXPECT_NE(messages.messages[0].text.find("1 МБ"), std::string::npos) << messages.messages[0].text;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
        EXPECT_TRUE(fs::is_empty(install.Path("Tmp"))) << announced;
    }
}

TEST_F(Exchange, AnUpdateThatIsNoSignedPackageIsRefusedOnArrival) {
    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    fake.answers = {"garbage, not an archive"};
    std::string error;
    ASSERT_TRUE(vandrel::update::GenerateKeyPair(install.Path("update_key.pub"), install.Path("key.sec"), error));
    auto w = Open();
    LogIn();
    w->Action(frm_MAIN::Act::Update)->trigger();
    ASSERT_EQ(MessageNumbers(), std::vector<int>{7});
    EXPECT_NE(messages.messages[0].text.find("Файл не є архівом 7z"), std::string::npos) << messages.messages[0].text;
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_TRUE(fs::is_empty(install.Path("Tmp")));
}

TEST_F(Exchange, AnArchiveBombIsRefusedBeforeAnythingIsUnpacked) {
    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    pub_INI::SetIni("Stationdesk", "MaxUnpackedMB", "4");
    // 8 MB of one letter packs into a few kilobytes.
    install.Write("Tmp/bomb/import_list.xml", std::string(8 * 1024 * 1024, ' '));
    const std::string archive = install.Path("Tmp/bomb.7z");
    QProcess p;
    p.setWorkingDirectory(Q(install.Path("Tmp/bomb")));
    p.start(VANDREL_ARCHIVER, QStringList{"a", "-t7z", Q(archive), "import_list.xml"});
    ASSERT_TRUE(p.waitForFinished(60000));
    fake.answers = {QByteArray::fromStdString(vtest::ReadFile(archive))};
    ASSERT_LT(fake.answers.front().size(), 64 * 1024);
    fs::remove_all(install.Path("Tmp"));
    fs::create_directories(install.Path("Tmp"));
    auto w = Open();
    LogIn();
    w->Action(frm_MAIN::Act::Import)->trigger();
    ASSERT_EQ(MessageNumbers(), std::vector<int>{8});
    EXPECT_NE(messages.messages[0].text.find("перевищує допустимі 4 МБ (MaxUnpackedMB"), std::string::npos) << messages.messages[0].text;
    EXPECT_EQ(messages.messages[0].text.find("[archive"), std::string::npos) << messages.messages[0].text;
    EXPECT_FALSE(driver.seen.contains("frm_IMPORT"));
    // No folder, no list, and the refused download is gone as well.
    EXPECT_TRUE(fs::is_empty(install.Path("Tmp")));
}

TEST_F(Exchange, BadAnswersAreRefusedAndTheDataFolderStaysAsItWas) {
    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    auto packed = [&](const std::string& folder, const QStringList& args) {
        const std::string archive = install.Path("Tmp/answer.7z");
        fs::remove(archive);
        QProcess p;
        p.setWorkingDirectory(Q(install.Path(folder)));
        p.start(VANDREL_ARCHIVER, QStringList{"a", "-t7z"} << Q(archive) << args);
        p.waitForFinished(60000);
        return QByteArray::fromStdString(vtest::ReadFile(archive));
    };
    install.Write("Tmp/a/b/evil_TRA.xml", "x");
    install.WriteCp1251("Tmp/a/123456_TRA.xml", vtest::StationXml("123456"));
    install.Write("Tmp/a/readme.txt", "not a station");
    // The local station, unasked for, and a document of another station
    // under the asked name.
    install.WriteCp1251("Tmp/u/123456_TRA.xml", vtest::StationXml("123456"));
    install.WriteCp1251("Tmp/u/322805_TRA.xml", vtest::StationXml("322805"));
    install.WriteCp1251("Tmp/m/123456_TRA.xml", vtest::StationXml("654321"));
    const struct {
        const char* name;
        QByteArray answer;
    } cases[] = {
        {"not an archive", "this is not 7z"},
        {"a path leaving the folder", packed("Tmp/a/b", {"-spf", "../123456_TRA.xml"})},
        {"a file not named like a station document", packed("Tmp/a", {"123456_TRA.xml", "readme.txt"})},
        {"a station that was not asked for", packed("Tmp/u", {"123456_TRA.xml", "322805_TRA.xml"})},
        {"a document of another station", packed("Tmp/m", {"123456_TRA.xml"})},
    };
    auto w = Open();
    const auto before = vtest::ReadFile(install.Path("Data/322805_TRA.xml"));
    for (const auto& c : cases) {
        messages.messages.clear();
        // The list is real; the answer with the stations is the bad one.
        install.WriteCp1251("Tmp/l/import_list.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY>"
                                                      "<STATION CODE=\"123456\" TYPE_CODE_REF=\"1\" NAME_FULL_UKR=\"Нова\"/>"
                                                      "<STATION CODE=\"../../etc\" TYPE_CODE_REF=\"1\" NAME_FULL_UKR=\"Зла\"/></BODY>");
        const QByteArray list = packed("Tmp/l", {"import_list.xml"});
        fake.answers = {list, c.answer};
        LogIn();
        driver.on["frm_IMPORT"] = [&](QWidget* dialog) {
            auto* window = static_cast<frm_IMPORT*>(dialog);
            EXPECT_EQ(window->List()->topLevelItemCount(), 1) << c.name;  // "../../etc" never listed
            window->CheckAll();
            QTest::mouseClick(window->ImportButton(), Qt::LeftButton);
        };
        w->Action(frm_MAIN::Act::Import)->trigger();
        ASSERT_EQ(MessageNumbers(), std::vector<int>{2}) << c.name;
        EXPECT_FALSE(fs::exists(install.Path("Data/123456_TRA.xml"))) << c.name;
        EXPECT_FALSE(fs::exists(install.Path("Data/readme.txt"))) << c.name;
        EXPECT_EQ(vtest::ReadFile(install.Path("Data/322805_TRA.xml")), before) << c.name;
        std::vector<std::string> data;
        for (const auto& e : fs::directory_iterator(install.Path("Data"))) data.push_back(e.path().filename().string());
        EXPECT_EQ(data.size(), 1u) << c.name;
    }
}

TEST_F(Exchange, AnImportListThatCannotBeReadIsToldAndOpensNoWindow) {
    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    install.WriteCp1251("Tmp/l/import_list.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                                  "<!DOCTYPE BODY [<!ENTITY e \"x\">]><BODY><STATION CODE=\"123456\"/></BODY>");
    const std::string archive = install.Path("Tmp/list.7z");
    QProcess p;
    p.setWorkingDirectory(Q(install.Path("Tmp/l")));
    p.start(VANDREL_ARCHIVER, QStringList{"a", "-t7z", Q(archive), "import_list.xml"});
    ASSERT_TRUE(p.waitForFinished(60000));
    fake.answers = {QByteArray::fromStdString(vtest::ReadFile(archive))};
    auto w = Open();
    LogIn();
    w->Action(frm_MAIN::Act::Import)->trigger();
    EXPECT_EQ(MessageNumbers(), std::vector<int>{8});
    EXPECT_FALSE(driver.seen.contains("frm_IMPORT"));
}

// Over HTTPS the manager trusts the authority named by CaFile (a file of the
// installation here) or the system's store; a server whose certificate does
// not chain to it gets nothing, and the user is told why.
TEST_F(Exchange, OverHttpsOnlyAVerifiedServerIsSpokenTo) {
    server.kill();
    server.waitForFinished(5000);
    const std::string script = vtest::SourceDir() + "/scripts/demo-certificate.sh";
    ASSERT_EQ(QProcess::execute("bash", {Q(script), Q(install.Path("tls"))}), 0);
    ASSERT_EQ(QProcess::execute("bash", {Q(script), Q(install.Path("other"))}), 0);
    StartServer({"--certificate", Q(install.Path("tls/server.pem")), "--key", Q(install.Path("tls/server.key"))});
    ASSERT_EQ(pub_INI::GetIni("Stationdesk", "Url").rfind("https://", 0), 0u);
    auto w = Open();
    w->StationTree()->setCurrentItem(w->StationNode("S322805"));
    struct Case {
        std::string caFile;
        std::vector<int> messages;
    };
    for (const Case& c : {Case{"other/ca.pem", {2, 9}}, Case{"", {2, 9}}, Case{"TLS/CA.pem", {2, 3}}}) {
        SCOPED_TRACE(c.caFile);
        messages.messages.clear();
        pub_INI::SetIni("Stationdesk", "CaFile", c.caFile);
        LogIn();
        w->Action(frm_MAIN::Act::Export)->trigger();
        EXPECT_EQ(MessageNumbers(), c.messages);
        if (c.messages.back() == 9) {
            EXPECT_TRUE(messages.messages.back().found);
            EXPECT_NE(messages.messages.back().text.find("сертифікат сервера"), std::string::npos) << messages.messages.back().text;
        }
        EXPECT_EQ(fs::exists(serverRoot + "/received/322805_TRA.xml"), c.messages.back() == 3);
    }
    EXPECT_EQ(vtest::ReadFile(serverRoot + "/received/322805_TRA.xml"), vtest::ReadFile(install.Path("Data/322805_TRA.xml")));
    // The import goes the same way.
    driver.on["frm_IMPORT"] = [](QWidget* dialog) {
        auto* window = static_cast<frm_IMPORT*>(dialog);
        QTest::keyClick(window->List(), Qt::Key_A);
        QTest::mouseClick(window->ImportButton(), Qt::LeftButton);
    };
    messages.messages.clear();
    w->Action(frm_MAIN::Act::Import)->trigger();
    EXPECT_EQ(MessageNumbers(), std::vector<int>{1});
    EXPECT_EQ(vtest::ReadFile(install.Path("Data/452108_TRA.xml")), vtest::ReadFile(serverRoot + "/offered/452108_TRA.xml"));
}

// Downloads that unpack to 2 GiB of zeros, as a program update, as an
// import list and as an import answer: a 7z that says so in its listing
// (as an update unsigned, and signed with the installation's key, so that
// its size is what refuses it) and a gzip whose trailer claims 100 bytes. Each is refused
// with the reason that names its bound, the gzip as no 7z archive; a
// sampler of Tmp/ every 5 ms never sees it hold more than the smallest
// bound, and the download is gone at once.
TEST_F(Exchange, ABombIsRefusedWithTheBoundItWouldPass) {
    const vtest::ZeroBombs& bombs = vtest::Bombs();
    ASSERT_FALSE(bombs.sevenZip.empty());
    ASSERT_FALSE(bombs.gzip.empty());
    std::string error;
    ASSERT_TRUE(vandrel::update::GenerateKeyPair(install.Path("update_key.pub"), install.Path("key.sec"), error));
    pub_INI::SetIni("Stationdesk", "MaxUnpackedMB", "5");
    pub_INI::SetIni("Stationdesk", "MaxStationMB", "4");
    pub_INI::SetIni("Stationdesk", "MaxListMB", "3");
    const std::uint64_t smallestBound = 3 * 1024 * 1024;
    install.WriteCp1251("list/import_list.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY>"
                                                "<STATION CODE=\"123456\" TYPE_CODE_REF=\"1\" NAME_FULL_UKR=\"Нова\"/></BODY>");
    const QByteArray list = Packed(install, "list", "import_list.xml");
    const QByteArray gzip = QByteArray::fromStdString(vtest::ReadFile(bombs.gzip));
    ASSERT_LT(static_cast<std::uint64_t>(gzip.size()), smallestBound);

    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    const struct {
        const char* name;
        Act action;
        std::deque<QByteArray> answers;
        int message;
        const char* reason;
        const char* download;
    } cases[] = {
        // Unsigned, it never comes as far as its size.
        {"an unsigned 7z update", Act::Update, {RenamedBomb(install, "Actwriter")}, 7, "не має дійсного підпису", "Update "},
        {"a 7z update", Act::Update, {SignedBomb(install)}, 7, "перевищує допустимі 5 МБ (MaxUnpackedMB", "Update "},
        {"a 7z import list", Act::Import, {RenamedBomb(install, "import_list.xml")}, 8, "перевищує допустимі 3 МБ (MaxListMB", "ImportList "},
        {"a 7z import answer", Act::Import, {list, RenamedBomb(install, "123456_TRA.xml")}, 2, "перевищує допустимі 4 МБ (MaxStationMB", "Import "},
        {"a gzip update", Act::Update, {gzip}, 7, "не є архівом 7z", "Update "},
        {"a gzip import list", Act::Import, {gzip}, 8, "не є архівом 7z", "ImportList "},
        {"a gzip import answer", Act::Import, {list, gzip}, 2, "не є архівом 7z", "Import "},
    };
    auto w = Open();
    driver.on["frm_IMPORT"] = [](QWidget* dialog) {
        auto* window = static_cast<frm_IMPORT*>(dialog);
        QTest::keyClick(window->List(), Qt::Key_A);
        QTest::mouseClick(window->ImportButton(), Qt::LeftButton);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list archive of an import that went on to its answer stays, as
        // any file of Tmp/ does until the launcher's next start.
        fs::remove_all(install.Path("Tmp"));
        fs::create_directories(install.Path("Tmp"));
        messages.messages.clear();
        fake.answers = c.answers;
        LogIn();
        vtest::FolderSampler sampler(install.Path("Tmp"));
        w->Action(c.action)->trigger();
        EXPECT_LT(sampler.Stop(), smallestBound);
        ASSERT_EQ(MessageNumbers(), std::vector<int>{c.message});
        EXPECT_NE(messages.messages[0].text.find(c.reason), std::string::npos) << messages.messages[0].text;
        EXPECT_EQ(messages.messages[0].text.find("[archive"), std::string::npos) << messages.messages[0].text;
        for (const auto& e : fs::recursive_directory_iterator(install.Path("Tmp"))) {
            EXPECT_NE(e.path().filename().string().rfind(c.download, 0), 0u) << e.path();
            EXPECT_FALSE(e.is_directory()) << e.path();  // no private folder left
        }
        EXPECT_FALSE(fs::exists(install.Path("Data/123456_TRA.xml")));
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    }
}

// While a downloaded archive unpacks the transfer window stays, says so and
// keeps moving; Escape stops the archiver, and neither the download nor
// anything unpacked from it stays in Tmp/.
TEST_F(Exchange, TheTransferWindowShowsTheUnpackingAndEscapeStopsIt) {
    ASSERT_FALSE(vtest::Bombs().sevenZip.empty());
    // Bounds that 2 GiB stay within, so that only Escape ends the unpacking.
    pub_INI::SetIni("Stationdesk", "MaxUnpackedMB", "4096");
    pub_INI::SetIni("Stationdesk", "MaxListMB", "4096");
    FakeServer fake;
    pub_INI::SetIni("Stationdesk", "Url", fake.Url());
    fake.answers = {RenamedBomb(install, "import_list.xml")};
    auto w = Open();
    LogIn();
    QStringList shown;  // the texts of lbl_ACTION while the archive unpacked
    bool stillOpen = true;
    driver.on["frm_TRANSFER"] = [&](QWidget* dialog) {
        auto* transfer = static_cast<frm_TRANSFER*>(dialog);
        auto* watch = new QTimer(transfer);
        QObject::connect(watch, &QTimer::timeout, transfer, [&, transfer, watch] {
            if (!transfer->Unpacking()) return;
            const QString text = transfer->ActionText();
            if (shown.isEmpty() || shown.back() != text) shown << text;
            // Twice a different count of kilobytes: the window follows the
            // unpacking while it runs.
            if (shown.size() < 3) return;
            watch->stop();
            QTest::keyClick(transfer, Qt::Key_Escape);
            stillOpen = transfer->isVisible();
        });
        watch->start(20);
    };
    w->Action(frm_MAIN::Act::Import)->trigger();
    ASSERT_GE(shown.size(), 3);
    for (const QString& text : shown) EXPECT_TRUE(text.startsWith("Розпакування архіву: ")) << text.toStdString();
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(messages.messages.empty());  // cancelled, nothing to tell
    EXPECT_FALSE(driver.seen.contains("frm_IMPORT"));
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(install.Path("Tmp"))) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

// A server that never answers, and one that sends a byte now and then, hold
// no transfer for ever: each is given up with its reason, whichever of the
// two limits comes first. A silent server is silent, never slow.
TEST_F(Exchange, ASilentOrDrippingServerIsGivenUpWithItsReason) {
    pub_INI::SetIni("Stationdesk", "MinBytesPerSecond", "100");
    const char* silentReason = "Час очікування відповіді сервера минув.";
    const struct {
        const char* name;
        bool drip;
        const char* idleSeconds;
        const char* rateSeconds;
        const char* reason;
    } cases[] = {
        {"silent, the idle limit first", false, "1", "2", silentReason},
        {"silent, the rate's window first", false, "4", "1", silentReason},
        {"silent, both at once", false, "2", "2", silentReason},
        {"silent, no idle limit", false, "0", "1", silentReason},
        {"dripping", true, "1", "2", "надто повільно"},
    };
    auto w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pub_INI::SetIni("Stationdesk", "IdleTimeoutSeconds", c.idleSeconds);
        pub_INI::SetIni("Stationdesk", "MinRateSeconds", c.rateSeconds);
        FakeServer fake;
        fake.silent = !c.drip;
        fake.drip = c.drip;
        pub_INI::SetIni("Stationdesk", "Url", fake.Url());
        messages.messages.clear();
        LogIn();
        w->Action(frm_MAIN::Act::Update)->trigger();
        EXPECT_EQ(fake.requests, 1);
        ASSERT_EQ(MessageNumbers(), std::vector<int>{8});
        EXPECT_NE(messages.messages[0].text.find(c.reason), std::string::npos) << messages.messages[0].text;
        EXPECT_TRUE(fs::is_empty(install.Path("Tmp")));
    }
}

// The login and password travel in the request: over plain http only to
// this machine's loopback, unless the administrator allows more.
TEST_F(Exchange, APasswordGoesInClearOnlyToThisMachine) {
    const struct {
        const char* url;
        bool safe;
    } urls[] = {
        {"https://exchange.example/x", true},
        {"http://127.0.0.1:8089/x", true},
        {"http://127.8.9.10/x", true},
        {"http://[::1]:8089/x", true},
        {"http://LOCALHOST/x", true},
        {"http://exchange.example/x", false},
        {"HTTP://10.0.0.1/x", false},
        {"http://127.0.0.1@exchange.example/x", false},
        {"http://127.0.0.1.exchange.example/x", false},
        {"http://0.0.0.0:8089/x", false},
        {"exchange.example/x", false},
    };
    for (const auto& u : urls)
        EXPECT_EQ(manager::cls_XMLHTTP_FileTransfer::IsSafeForPassword(u.url), u.safe) << u.url;

    // 0.0.0.0 reaches this machine, but is not a loopback address.
    FakeServer fake;
    fake.status = 404;
    pub_INI::SetIni("Stationdesk", "Url", "http://0.0.0.0:" + std::to_string(fake.serverPort()));
    auto w = Open();
    LogIn();
    w->Action(frm_MAIN::Act::Update)->trigger();
    ASSERT_EQ(MessageNumbers(), std::vector<int>{8});
    EXPECT_NE(messages.messages[0].text.find("відкритим текстом"), std::string::npos) << messages.messages[0].text;
    EXPECT_EQ(messages.messages[0].text.find("p@ss"), std::string::npos) << messages.messages[0].text;
    EXPECT_EQ(fake.requests, 0);

    pub_INI::SetIni("Stationdesk", "AllowPlainHttp", "1");
    messages.messages.clear();
    LogIn();
    w->Action(frm_MAIN::Act::Update)->trigger();
    EXPECT_EQ(MessageNumbers(), std::vector<int>{3});
    EXPECT_EQ(fake.requests, 1);
}

// A busy server (503) or a login told to wait (429) is asked again after the
// server's Retry-After, an unreadable one taken as a short wait; a wait that
// would end past the transfer's idle limit is not taken, and the answer
// stands.
TEST_F(Exchange, ABusyServerIsAskedAgainAfterItsRetryAfter) {
    using manager::cls_XMLHTTP_FileTransfer;
    using manager::TransferResult;
    const struct {
        std::optional<std::string> value;
        int seconds;
    } delays[] = {{std::nullopt, 2}, {"1", 1}, {"120", 120}, {"0", 2}, {"-3", 2}, {"1.5", 2}, {"soon", 2},
                  {"Wed, 21 Oct 2026 07:28:00 GMT", 2}, {"86400", 2}, {"99999999999999999999", 2}};
    for (const auto& d : delays) EXPECT_EQ(cls_XMLHTTP_FileTransfer::RetryDelaySeconds(d.value), d.seconds) << d.value.value_or("none");

    const QByteArray busy = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 5\r\n\r\nbusy\n";
    const QByteArray busyNoWhen = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n";
    const QByteArray waitLong = "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 50\r\nContent-Length: 0\r\n\r\n";
    const struct {
        const char* name;
        std::deque<QByteArray> refusals;
        int idleSeconds;
        TransferResult result;
        long status;
        int retries;
        double leastSeconds;  // the waits the server asked for
    } cases[] = {
        {"busy twice, then served", {busy, busy}, 60, TransferResult::Succeeded, 200, 2, 2.0},
        {"busy without saying when, then served", {busyNoWhen}, 60, TransferResult::Succeeded, 200, 1, 2.0},
        {"busy for longer than the transfer waits", {busyNoWhen, busyNoWhen, busyNoWhen}, 3, TransferResult::HttpStatus, 503, 1, 2.0},
        {"a wait past the idle limit", {waitLong}, 20, TransferResult::HttpStatus, 429, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer fake;
        fake.refusals = c.refusals;
        fake.answers = {"the list"};
        cls_XMLHTTP_FileTransfer t;
        t.BaseUrl = fake.Url();
        t.Url = "/import_list";
        t.DestFilePath = install.Path("Tmp/list.7z");
        t.IdleTimeoutSeconds = c.idleSeconds;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(t.Start(false));
        for (const auto end = start + std::chrono::seconds(120); !t.Step(10) && std::chrono::steady_clock::now() < end;)
            QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        t.Abort();
        EXPECT_EQ(t.Result(), c.result) << t.StatusLine();
        EXPECT_EQ(t.Status(), c.status);
        EXPECT_EQ(t.Retries(), c.retries);
        EXPECT_EQ(fake.requests, c.retries + 1);
        EXPECT_GE(seconds, c.leastSeconds);
        // What a refusal said never passes for the answer.
        if (c.result == TransferResult::Succeeded) EXPECT_EQ(vtest::ReadFile(t.DestFilePath), "the list");
        else EXPECT_FALSE(fs::exists(t.DestFilePath));
        fs::remove(t.DestFilePath);
        EXPECT_TRUE(fs::is_empty(install.Path("Tmp")));
    }

    // The transfer window says that the server is busy while it waits to ask again.
    FakeServer fake;
    fake.refusals = {busy};
    fake.answers = {"the list"};
    cls_XMLHTTP_FileTransfer t;
    t.BaseUrl = fake.Url();
    t.Url = "/import_list";
    t.DestFilePath = install.Path("Tmp/list.7z");
    frm_TRANSFER window(t, 1);
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown.isEmpty() || shown.back() != window.ActionText()) shown << window.ActionText();
    });
    watch.start(20);
    window.exec();
    EXPECT_TRUE(window.Succeeded());
    EXPECT_TRUE(shown.contains(QStringLiteral("Сервер зайнятий, повторний запит (1) ..."))) << shown.join(" | ").toStdString();
    fs::remove(t.DestFilePath);
}

// Fifty stations of a railway behind one router (one address) ask for the
// import list at the same moment, from a server that serves eight requests
// of an address at once: every one of them gets the list, those turned away
// after the server's Retry-After.
TEST_F(Exchange, FiftyStationsBehindOneAddressAreAllServed) {
    server.kill();
    server.waitForFinished(5000);
    const std::string log = install.Path("server.log");
    server.setStandardErrorFile(Q(log));
    StartServer({"--connections-per-address", "8"});
    const std::string url = pub_INI::GetIni("Stationdesk", "Url");
    const int kStations = 50;
    std::atomic<int> ready{0};
    std::vector<std::future<std::pair<manager::TransferResult, int>>> stations;
    for (int i = 0; i < kStations; ++i)
        stations.push_back(std::async(std::launch::async, [&, i] {
            manager::cls_XMLHTTP_FileTransfer t;
            t.BaseUrl = url;
            t.Url = "/import_list";
            t.Login = kLogin;
            t.Password = kPassword;
            t.DestFilePath = install.Path("Tmp") + "/ImportList " + std::to_string(i) + ".7z";
            // All together, as near the same moment as threads allow.
            ++ready;
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                 ready < kStations && std::chrono::steady_clock::now() < end;)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (t.Start(false))
                for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
                     !t.Step(100) && std::chrono::steady_clock::now() < end;) {
                }
            t.Abort();
            return std::make_pair(t.Result(), t.Retries());
        }));
    int retried = 0;
    for (int i = 0; i < kStations; ++i) {
        const auto [result, retries] = stations[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(result, manager::TransferResult::Succeeded) << "station " << i;
        retried += retries;
        std::vector<vandrel::ArchiveEntry> entries;
        std::string error;
        EXPECT_TRUE(vandrel::ListArchive(install.Path("Tmp") + "/ImportList " + std::to_string(i) + ".7z", entries, error))
            << "station " << i << ": " << error;
    }
    server.kill();
    server.waitForFinished(5000);
    const std::string said = vtest::ReadFile(log);
    std::size_t busy = 0;
    for (auto at = said.find(" 503 "); at != std::string::npos; at = said.find(" 503 ", at + 1)) ++busy;
    EXPECT_GT(busy, 0u) << "no station was told to come back: the test did not crowd the server";
    EXPECT_GE(static_cast<std::size_t>(retried), busy);
}
