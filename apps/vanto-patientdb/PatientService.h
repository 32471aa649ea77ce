#pragma once
// The bus object of the reference patient database: /PatientData with the
// interface org.vanto.PatientData (resources/patientdb/org.vanto.PatientData.xml).
// Only clients that initiated a conversation are served; the patient's row
// and the termination go to those clients alone, never to the whole bus.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <QString>

#include "PatientStore.h"

namespace vanto::patientdb {

inline constexpr const char* kServiceName = "org.vanto.VANTODDEServer";
inline constexpr const char* kObjectPath = "/PatientData";
inline constexpr const char* kInterfaceName = "org.vanto.PatientData";

class PatientService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vanto.PatientData")
public:
    PatientService(PatientStore& store, QDBusConnection bus, QObject* parent = nullptr);

    // Registers the object and takes the service name; false with `error`
    // set when either fails (another database already runs).
    bool start(QString& error);
    // Tells every client the conversation is over and gives up the name.
    void stop();

public slots:
    uint Initiate(const QString& topic);
    uint Execute(const QString& command);
    Q_NOREPLY void RecordSaved();
    Q_NOREPLY void Terminate();

signals:
    // Declared for the introspection data; sent to one client each.
    void Data(const QByteArray& row);
    void Terminated();

private:
    void sendTo(const QString& client, const QString& signal, const QVariantList& arguments = {});

    PatientStore& m_store;
    QDBusConnection m_bus;
    QSet<QString> m_clients;
};

}  // namespace vanto::patientdb
