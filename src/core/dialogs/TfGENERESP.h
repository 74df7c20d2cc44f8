#pragma once
// "Responsabilidad Documental": who made a record, who approved it and who changed it last,
// each with a date, kept as one RESPDOC row per record of the tables configured in CONFRESP.
// The framework sets NombreTabla and ClaveTabla and creates the window after a post: the
// creation stamps the registration fields, and the window is shown modally only when other
// fields are requested (MostrarResponsabilidadDocumental).

#include "platform/ui/Form.h"

#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>

class TBitBtn;
class TDBEdit;
class TDBDateEdit;
class TPanel;
class TXOQDataSource;
class TXOQTable;
class TDataSet;

class TfGENERESP : public TForm
{
    Q_OBJECT
public:
    explicit TfGENERESP(QWidget* parent = nullptr);
    ~TfGENERESP() override;

    // The record, set by the caller before creating the window: its table and its key text
    // (the key fields' texts joined by "|").
    static inline QString NombreTabla;
    static inline QString ClaveTabla;
    // The operator search restricted by a filter on OPERARIO ("(Codigo=3) OR (Codigo=7)"):
    // the chosen operator's code, nothing when cancelled. Not set: a choice among the
    // operators of the filter.
    static inline std::function<std::optional<int>(const QString& Filtro)> BuscarOperario;

    TXOQTable* Table1 = nullptr;
    TXOQTable* Operario = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TPanel* PanelRegistradoPor = nullptr;
    TPanel* PanelRealizadoPor = nullptr;
    TPanel* PanelAprobadoPor = nullptr;
    // Named after their fields; the operator edits show the operator's name.
    TDBEdit* RegistradoPor = nullptr;
    TDBDateEdit* FechaRegistro = nullptr;
    TDBEdit* RealizadoPor = nullptr;
    TDBDateEdit* FechaRealizacion = nullptr;
    TDBEdit* AprobadoPor = nullptr;
    TDBDateEdit* FechaAprobacion = nullptr;
    TBitBtn* pbAsignar_RealizadoPor = nullptr;
    TBitBtn* pbCancelar_RealizadoPor = nullptr;
    TBitBtn* pbAsignar_AprobadoPor = nullptr;
    TBitBtn* pbCancelar_AprobadoPor = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // The requested field names, and the operator codes allowed for each assignment ("" when
    // anybody may be assigned).
    QStringList ListaCamposSolicitados;
    QString OperariosPorDefectoRealizadoPor;
    QString OperariosPorDefectoAprobadoPor;
    bool MostrarResponsabilidadDocumental = false;

    bool LocalizarResponsabilidad(const QString& Tabla, const QString& Clave);
    // Edit: RealizadoPor, AprobadoPor, or nullptr for the whole row.
    bool ValidarOperarios(QWidget* Edit);
    // Whether the code is in the "," list (read up to its first empty element).
    static bool OperarioAutorizado(int Codigo, const QString& Lista);
    static QString FiltroOperarios(const QString& Lista);

public slots:
    void pbAsignar_RealizadoPorClick(QObject* Sender = nullptr);
    void pbCancelar_RealizadoPorClick(QObject* Sender = nullptr);
    void pbAsignar_AprobadoPorClick(QObject* Sender = nullptr);
    void pbCancelar_AprobadoPorClick(QObject* Sender = nullptr);
    void pbGrabarClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // One of the two assignable pairs (made/approved).
    struct TPareja {
        QString Campo;      // "RealizadoPor" / "AprobadoPor"
        QString CampoFecha; // "FechaRealizacion" / "FechaAprobacion"
        TDBEdit* Edit;
        QString* Lista;
        QString Mensaje; // shown when the assigned operator is not allowed
    };
    TPareja Realizado();
    TPareja Aprobado();

    void ConstruirControles();
    void Preparar();
    void LeerConfiguracion();
    void EnlazarNombres();
    void HacerEditable(QWidget* Edit);
    void EstamparRegistro();
    void PrepararEdicion();
    void ValoresPorDefecto(const TPareja& Pareja);
    void Asignar(const TPareja& Pareja);
    void Desasignar(const TPareja& Pareja);
    bool ValidarPareja(const TPareja& Pareja);
    void CalcularNombres(TDataSet* DataSet);
    void AbrirTablas();

    bool Solicitado(const QString& Campo) const;
    bool EnEdicion() const;
    int Codigo(const QString& Campo) const;
    void AsignarValor(const QString& Campo, const QVariant& Valor);
    // The logged-in user's operator code; nothing when the user has none.
    std::optional<int> OperarioUsuario();

    // The row was created during this opening (its defaults are filled).
    bool m_registroNuevo = false;
    // Where the window was last closed (kept while the program runs).
    static inline std::optional<QPoint> s_posicion;
};
