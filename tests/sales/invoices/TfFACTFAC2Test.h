#pragma once
// Batch invoicing over real databases: grouping rules, central purchasing, notes ready for the
// invoicing engine, and the run's calculation built from a selection.
#include "../engine/MotorFacturacionFixture.h"

#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/TfFACTFAC2Calculo.h"

#include "core/shell/framework/ServiciosFramework.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "core/data/components/TXOQTable.h"
#include "platform/ui/Form.h"
#include "sales/invoices/TfFACTFAC2.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "sales/engine/TfFACTFAC3.h"

#include <QApplication>
#include <QPointer>

#include <map>

// A listing that records what it was given.
class TListadoFalso : public TForm
{
public:
    explicit TListadoFalso(QWidget* p = nullptr) : TForm(p)
    {
        recibido = SeleccionListadoFacturas();
        ++abiertos;
        OnClose = [](QObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    }
    static inline TSeleccionListadoFacturas recibido;
    static inline int abiertos = 0;
};

// The invoice record window as the batch windows open it: its Table1 on FACTURA2 in the
// provisional mode it finds at creation, else on FACTURA.
class TVentanaFacturaLotes : public TForm
{
public:
    TVentanaFacturaLotes(QWidget* parent, const QString& BaseDatos) : TForm(parent)
    {
        modo = ModoHistoricoFacturas;
        auto* tabla = new TXOQTable(this);
        tabla->SetName(QStringLiteral("Table1"));
        tabla->SetDatabaseName(BaseDatos);
        tabla->SetTableName(modo.contains("Provisional") ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA"));
        tabla->Open();
        OnClose = [](QObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    }
    int Numero() { return findChild<TXOQTable*>("Table1")->FieldByName("NumeroFactura")->AsInteger(); }
    QString modo;

    // The stand-ins open now.
    static QList<TVentanaFacturaLotes*> Abiertas()
    {
        QList<TVentanaFacturaLotes*> v;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TVentanaFacturaLotes*>(top); f && f->isVisible())
                v << f;
        return v;
    }
    static void CerrarAbiertas()
    {
        for (TVentanaFacturaLotes* f : Abiertas())
            delete f;
    }
};

class LotesFacturacion : public MotorFacturacion
{
protected:
    void SetUp() override
    {
        MotorFacturacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CENTRAL", "LCENTRAL", "PEDIDO", "RESPCTA", "FPAGO", "AGENTE"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("DELETE FROM AGRPCION");
        // Codes: albaran-factura, monthly (joins everything it may), by order reference, empty flags.
        Ejecutar("INSERT INTO AGRPCION (Codigo, Descripcion, AgruparAlbaranes, AgruparDirecciones, AgruparAgentes, "
                 "AgruparFormasPago, AgruparSuPedido) VALUES ('AF', 'Albaran-Factura', 'NO', 'NO', 'NO', 'NO', 'SI'), "
                 "('ME', 'Mensual', 'SI', 'SI', 'SI', 'SI', 'SI'), ('PE', 'Por pedido', 'SI', 'SI', 'SI', 'SI', 'NO'), "
                 "('VA', 'Vacia', '', '', '', '', '')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, Origen, CodigoPais) VALUES (3, 'Cliente Tres', 'B12345674', "
                 "'Nacional', 'ES'), (9, 'Central Nueve', 'B12345674', 'Nacional', 'ES')");
        sel.Serie = 1;
        sel.TipoAgrupacion = "ME";
        sel.PrimeraFactura = 100;
        sel.FechaFacturacion = "Fecha Albaran";
        sel.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        sel.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        sel.EmpresaContable = 0;
    }

    // A note of the grouping with one line per amount (VAT 21).
    void NotaLote(int numero, const QList<double>& importes, int cliente = 1, const QString& agrupacion = "ME",
                  double cambio = 1, const QString& fecha = "2026-03-10")
    {
        QList<std::pair<double, double>> lineas;
        for (double i : importes)
            lineas << std::make_pair(i, 21.0);
        Nota(numero, lineas, cliente, fecha);
        Ejecutar("UPDATE ALBARAN SET CodigoAgrupacion = ?, Cambio = ? WHERE NumeroAlbaran = ?", {agrupacion, cambio, numero});
    }

    std::unique_ptr<TCalculoFacturacionLotes> Calculo()
    {
        auto c = std::make_unique<TCalculoFacturacionLotes>(sel, marco->Database, facturacion.get());
        c->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        c->AlCrearMotor = [this](TfFACTFAC3& m) {
            m.EstablecerServiciosTributarios(servicios);
            m.EsperaBloqueoMs = 200;
        };
        return c;
    }

    // The invoice layer as "invoice:note/line,note/line;invoice:..." in key order.
    static QString Facturas(TCalculoFacturacionLotes& c)
    {
        std::map<int, QStringList> facturas;
        for (const auto& f : c.Temporal())
            if (f.ControlDeshacer == "*" && f.Linea > 0)
                facturas[f.NumeroFactura] << QString("%1/%2").arg(f.NumeroAlbaran).arg(f.Linea);
        QStringList texto;
        for (const auto& [n, l] : facturas)
            texto << QString("%1:%2").arg(n).arg(l.join(','));
        return texto.join(';');
    }

    QString Mensajes() const
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            t << e.kind + ": " + e.text;
        return t.join('\n');
    }

    // The rows as text: columns joined by ",", rows by ";".
    QString Texto(const QString& sql)
    {
        QStringList filas;
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas.join(';');
    }

    // The classification layer's notes in order.
    static QList<int> Notas(TCalculoFacturacionLotes& c)
    {
        QList<int> n;
        for (const auto& f : c.Temporal())
            if (f.ControlDeshacer == "#" && f.NumeroAlbaran > 0 && f.Linea == 0)
                n << f.NumeroAlbaran;
        return n;
    }

    TSeleccionFacturacion sel;
};

// The batch window driven as a real widget over notes 1 (two lines) and 2 of the "AF" grouping.
// The window frees itself when it is closed (caFree, a deferred delete): the fixture holds it by
// a guarded pointer and deletes it only while it is still there, never a second time.
class VentanaLotes : public LotesFacturacion
{
protected:
    void SetUp() override
    {
        LotesFacturacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(servicios);
        Usuarios({TUsuario("JEFE", "Administrador")});
        CodigoUsuarioActivo = "JEFE";
        TfFACTFAC2::ConfiguracionCalculo() = [this](TCalculoFacturacionLotes& c) {
            c.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
            c.AlCrearMotor = [this](TfFACTFAC3& m) {
                m.EstablecerServiciosTributarios(servicios);
                m.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
                m.EsperaBloqueoMs = 200;
            };
        };
        NotaLote(1, {10, 5}, 1, "AF");
        NotaLote(2, {20}, 2, "AF");
        sel.TipoAgrupacion = "AF";
        sel.PrimeraFactura = 1;
    }
    void TearDown() override
    {
        delete w.data();
        TfFACTFAC2::ConfiguracionCalculo() = nullptr;
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(nullptr);
        LotesFacturacion::TearDown();
    }
    void Abrir()
    {
        SeleccionFacturacion() = sel;
        w = new TfFACTFAC2(nullptr, marco->Database, facturacion.get());
        w->show();
        QApplication::setActiveWindow(w);
    }
    // Carries out the deletions that closed windows asked for.
    static void LiberarCerradas() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<TfFACTFAC2> w;
};
