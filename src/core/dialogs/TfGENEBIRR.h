#pragma once
// "Búsqueda de Irregularidades Globales": looks in the company database for links to electronic
// documentation (DOCUTRON) and attached objects (BLOBTAB) whose record no longer exists, and for
// document series whose number ranges overlap; it can delete the orphan links, after the user
// confirms the list of what goes, and shows an HTML report in the detail viewer.
//
// A link's key text is compared with the key texts of the owner's rows built the way the
// writers build them (the key fields' values joined by "|", a link stored with ";" read as "|"),
// so that keys with dates or decimals match their own rows. Owner table names come from the
// data: only names of existing tables are read, always quoted. A statement that fails is
// reported as an error and nothing of that table is listed or deleted.

#include "platform/ui/Form.h"

#include <QDate>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class TBitBtn;
class TSpeedButton;

class TfGENEBIRR : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEBIRR(QWidget* parent = nullptr);

    QLineEdit* DesdeFecha = nullptr;
    TSpeedButton* pbActivar_OpcionesTarvelo = nullptr;
    TSpeedButton* pbDesactivar_OpcionesTarvelo = nullptr;
    QCheckBox* cbBuscarRegistrosDocumentacionElectronicaHuerfanos = nullptr;
    QCheckBox* cbBuscarRegistrosObjetosBinariosHuerfanos = nullptr;
    QCheckBox* cbBuscarSeriesSolapadas = nullptr;
    QCheckBox* EmitirInforme = nullptr;
    QCheckBox* CorregirIrregularidades = nullptr;
    TBitBtn* pbProcesar = nullptr;
    TBitBtn* pbSalir = nullptr;
    QLabel* StatusBar1 = nullptr;

    // The HTML report of the last run.
    QStringList InformeGlobal;

    struct THuerfanos {
        QStringList Filas;       // "TABLA|clave" as stored
        QStringList Errores;     // statements that failed: nothing of their table is listed
        QStringList SinRevisar;  // owner names that are no table of this database
        int Tablas = 0;          // owner names found
    };
    // The orphan links of table DOCUTRON or BLOBTAB; for BLOBTAB only the owner tables with
    // objects created from Desde on (every orphan of those tables is listed).
    static THuerfanos BuscarHuerfanos(const QString& TablaEnlaces, const QDate& Desde = {});
    // Deletes those links in one transaction; the error text when it fails ("" on success).
    static QString EliminarHuerfanos(const QString& TablaEnlaces, const QStringList& Filas);
    // "1 con 15" for each series whose range meets others.
    static QStringList SeriesSolapadas();

    Q_INVOKABLE void pbProcesarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    void MarcarOpciones(bool Marcar);
    void MensajeEstado(const QString& Texto);
    void Seccion(const QString& Titulo, const QString& Texto);
    void ProcesarHuerfanos(bool Documentacion, const QDate& Desde);
    void ProcesarSeries();
};
