#pragma once
// The window shared by the code exchange tools: an equivalence table of origin and destination
// codes (one row per origin, in origin order) that the user fills by hand, from a text file or
// from the master table, and a run over every row. The run is irreversible, so it asks for
// total access to the tool, holds the tool's lock across workstations, offers a backup, and
// rewrites each row in one transaction (TIntercambioCodigos); a row that fails stays
// "Pendiente" and is reported.

#include "platform/ui/Form.h"
#include "sales/masters/IntercambioCodigos.h"

#include <QMap>
#include <memory>

class QLabel;
class QPushButton;
class TStringGrid;
class TMenuItem;
class TPopupMenu;

struct TFilaEquivalencia {
    QString Destino;
    QString Situacion = QStringLiteral("Pendiente");
};

class TfIntercambioCodigos : public TForm
{
    Q_OBJECT
public:
    ~TfIntercambioCodigos() override;

    TStringGrid* DBGrid1 = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbSalir = nullptr;
    QLabel* StatusBar1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    // The equivalence table, by origin.
    const QMap<QString, TFilaEquivalencia>& Equivalencias() const { return m_filas; }
    // Saves a row through the row check (unless importing); false when refused or its origin is
    // already taken by another row. Anterior: the origin the row had before (a changed row).
    bool GuardarFila(const QString& Origen, const QString& Destino,
                     const QString& Anterior = {});
    QStringList Incidencias;
    // The lock every run of the tools takes.
    static const QString kFuncionBloqueo;

    Q_INVOKABLE void InicializarTabla1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ImportarMaestra1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ImportarArchivo1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ExportarArchivo1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void Intercambiar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void AgregarCifra1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminarCifra1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

protected:
    TfIntercambioCodigos(const QString& Clase, TTipoIntercambio Tipo, const QString& Titulo,
                         QWidget* parent);
    void closeEvent(QCloseEvent* event) override;

private:
    void CrearMenu();
    void Mostrar();
    void CeldaCambiada(int Fila, int Columna);
    bool Comprobar(const QString& Origen, const QString& Destino);
    QString Separador() const;
    QString Calculada(const QString& Codigo) const;
    void SumarCifra(int Signo, const QString& Pregunta);
    // The run's gates: total access, the lock, the backup offer and the warning.
    bool PuedeEmpezar();
    void Ejecutar();

    TTipoIntercambio m_tipo;
    std::unique_ptr<TIntercambioCodigos> m_motor;
    QMap<QString, TFilaEquivalencia> m_filas;
    QString m_actual;
    bool m_ocupado = false;
    bool m_importando = false;
    bool m_mostrando = false;
};
