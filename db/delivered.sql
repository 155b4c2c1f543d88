-- Rows a new Velmora database is delivered with. The program never creates them:
-- the administrator and its role and department, the rights tree, the pay types the
-- payment dialog recognises, the language and currency settings, and the Spanish captions.

-- Administration ------------------------------------------------------------

INSERT INTO Department (ID, Name, IsDelete) VALUES ('{80BA857E-10A2-11DF-BC0D-91E1B6EC7A9D}', 'Front Office', 0);

INSERT INTO Role (ID, Name, RightStr, Description, IsDelete) VALUES
  ('{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}', 'Administrator',
   '1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31|32|33|34|35|36|37|38|39|40|41|42|43|44|45|46|47|48|49|50|51|52|53|54|55|56|57',
   'Holds every right. This role can be neither edited nor deleted.', 0);
-- Everyday front-desk work: bookings, the room search centre, the guest book, read-only
-- master data, own password and the two occupancy reports.
INSERT INTO Role (ID, Name, RightStr, Description, IsDelete) VALUES
  ('{E4F752A1-5D35-46A3-8299-3CE91229A66A}', 'Front Desk',
   '1|2|3|4|5|6|7|11|14|15|16|17|19|20|21|22|23|25',
   'Reservations, guests and occupancy reports for the front desk staff.', 0);

-- The administrator logs in with an empty password: the digest of the salt alone.
INSERT INTO Staff (ID, Name, Code, Password, Department, DepartmentID, Occupation, OccupationID,
                   Phone1, Phone2, Email, Role, RoleID, Status, IsDelete) VALUES
  ('{AE4510FE-10A1-11DF-BC0D-91E1B6EC7A9D}', 'Admin', 'ADMIN', '1E0D1A557DDCA9B35DB3FF3C0ABAB0A2',
   'Front Office', '{80BA857E-10A2-11DF-BC0D-91E1B6EC7A9D}', '', '', '', '', '', 'Administrator', '{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}', 1, 0);

-- Rights tree: sections in ID order, each right listed under exactly one section.
INSERT INTO [Section] (ID, Name, Description) VALUES
  (1, 'Reservations', 'Booking, changing and printing reservations.'),
  (2, 'Room Search Center', 'Room occupancy by day.'),
  (3, 'Guests', 'The guest book.'),
  (4, 'Room Types', 'Room types and their capacity.'),
  (5, 'Room Rates', 'Named room rates and their prices per date.'),
  (6, 'Rooms', 'The rooms and beds of the hotel.'),
  (7, 'Services', 'Chargeable services.'),
  (8, 'Staff Management', 'Staff members and departments.'),
  (9, 'Permissions', 'Roles and the rights they grant.'),
  (10, 'System', 'Settings, passwords and the database file.'),
  (11, 'Reports', 'Occupancy and sales reports.');

INSERT INTO [Right] (ID, Name, SectionID, ListOrder, Description) VALUES
  (1, 'View reservations', 1, 1, 'Open the reservation list.'),
  (16, 'Add reservation', 1, 2, 'Make new reservations, also from the room search center.'),
  (17, 'Edit reservation', 1, 3, 'Change reservations, also from the room search center.'),
  (18, 'Delete reservation', 1, 4, 'Delete reservations.'),
  (19, 'Print invoice', 1, 5, 'Print the invoice of a reservation.'),
  (20, 'Print receipt', 1, 6, 'Print the receipt of a reservation.'),
  (21, 'Edit reservation notes', 1, 7, 'Change the note of a reservation.'),
  (2, 'Open room search center', 2, 1, 'Open the room search center.'),
  (3, 'View guests', 3, 1, 'Open the guest list.'),
  (22, 'Add guest', 3, 2, 'Add guests.'),
  (23, 'Edit guest', 3, 3, 'Change guests.'),
  (24, 'Delete guest', 3, 4, 'Delete guests.'),
  (25, 'Edit guest notes', 3, 5, 'Change the note of a guest.'),
  (4, 'View room types', 4, 1, 'Open the room type list.'),
  (26, 'Add room type', 4, 2, 'Add room types.'),
  (27, 'Edit room type', 4, 3, 'Change room types.'),
  (28, 'Delete room type', 4, 4, 'Delete room types.'),
  (29, 'Edit room type notes', 4, 5, 'Change the note of a room type.'),
  (5, 'View room rates', 5, 1, 'Open the room rates and their rate plans.'),
  (30, 'Add room rate', 5, 2, 'Add room rates.'),
  (31, 'Edit room rate', 5, 3, 'Change room rates.'),
  (32, 'Delete room rate', 5, 4, 'Delete room rates.'),
  (33, 'Update rate plan', 5, 5, 'Write prices into the rate plan of a room rate.'),
  (6, 'View rooms', 6, 1, 'Open the room list.'),
  (34, 'Add room', 6, 2, 'Add rooms.'),
  (35, 'Edit room', 6, 3, 'Change rooms, also from the room search center.'),
  (36, 'Delete room', 6, 4, 'Delete rooms.'),
  (37, 'Edit room notes', 6, 5, 'Change the note of a room.'),
  (7, 'View services', 7, 1, 'Open the service list.'),
  (38, 'Add service', 7, 2, 'Add services.'),
  (39, 'Edit service', 7, 3, 'Change services.'),
  (40, 'Delete service', 7, 4, 'Delete services.'),
  (41, 'Edit service notes', 7, 5, 'Change the note of a service.'),
  (8, 'View staff', 8, 1, 'Open the staff management.'),
  (42, 'Add department', 8, 2, 'Add departments.'),
  (43, 'Edit department', 8, 3, 'Change departments.'),
  (44, 'Delete department', 8, 4, 'Delete departments.'),
  (45, 'Add staff member', 8, 5, 'Add staff members.'),
  (46, 'Edit staff member', 8, 6, 'Change staff members.'),
  (47, 'Delete staff member', 8, 7, 'Delete staff members.'),
  (48, 'Reset password', 8, 8, 'Reset the password of a staff member to empty.'),
  (49, 'Edit staff notes', 8, 9, 'Change the note of a staff member.'),
  (9, 'View roles', 9, 1, 'Open the role list.'),
  (50, 'Add role', 9, 2, 'Add roles.'),
  (51, 'Edit role', 9, 3, 'Change roles and their rights.'),
  (52, 'Delete role', 9, 4, 'Delete roles.'),
  (10, 'Edit settings', 10, 1, 'Change the currency symbol, the reservation code and the hotel information.'),
  (11, 'Change own password', 10, 2, 'Change the password of the logged-in staff member.'),
  (12, 'Back up database', 10, 3, 'Copy the database file to a backup file.'),
  (13, 'Restore database', 10, 4, 'Restore the database from a backup file.'),
  (14, 'Daily occupancy report', 11, 1, 'Open the daily occupancy report.'),
  (15, 'Occupancy ratio report', 11, 2, 'Open the occupancy ratio report.'),
  (53, 'Service report', 11, 3, 'Open the service report.'),
  (54, 'Guest report', 11, 4, 'Open the guest report.'),
  (55, 'Country report', 11, 5, 'Open the country report.'),
  (56, 'Daily sale report', 11, 6, 'Open the daily sale report.'),
  (57, 'Monthly sale report', 11, 7, 'Open the monthly sale report.');

-- Pay types the payment dialog recognises by identifier.
INSERT INTO Lookup (ID, LookupName, LookupCode, Description, LookupTypeID, IsDelete) VALUES
  ('{500AC95C-EF06-4EF0-8E78-8734CF60419D}', 'Cash', 'CASH', '', 5, 0),
  ('{AF16EC92-761E-4A67-A638-4DECB0F316FB}', 'Cheque', 'CHQ', '', 5, 0),
  ('{071B000D-99E9-48CB-BD12-59CFE4B2D5E2}', 'Credit Card', 'CC', '', 5, 0),
  ('{0CEEDFE4-B19D-4AE6-93F2-CB085E30FE9D}', 'PayPal', 'PAYPAL', '', 5, 0);

INSERT INTO SysConfig (ID, [Section], Ident, [Value]) VALUES
  ('{F717AF35-FFBA-4F58-B862-4DEDDB833A8D}', 'Config', 'LangIndex', '1'),
  ('{E3A02585-2FD7-4C82-A0DA-BA2CC8CF265B}', 'Config', 'Currency', '$');

-- Spanish captions (LangIndex 2). English needs no rows: the program holds the defaults.

-- Lookup types
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Lookup', 'Occupation', 'Profesión'),
  (2, 'Lookup', 'Credit Card Type', 'Tipo de tarjeta de crédito'),
  (2, 'Lookup', 'Guest Type', 'Tipo de huésped'),
  (2, 'Lookup', 'Bed Type', 'Tipo de cama'),
  (2, 'Lookup', 'Pay Type', 'Forma de pago'),
  (2, 'Lookup', 'Source', 'Origen'),
  (2, 'Lookup', 'Guarantee', 'Garantía'),
  (2, 'Lookup', 'Service Type', 'Tipo de servicio'),
  (2, 'Lookup', 'Room Rate Type', 'Tipo de tarifa de habitación');

-- Period names
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Period', 'Today', 'Hoy'),
  (2, 'Period', 'Yesterday', 'Ayer'),
  (2, 'Period', 'Last week', 'Semana pasada'),
  (2, 'Period', 'This week', 'Esta semana'),
  (2, 'Period', 'Last month', 'Mes pasado'),
  (2, 'Period', 'This month', 'Este mes'),
  (2, 'Period', 'Last year', 'Año pasado'),
  (2, 'Period', 'This year', 'Este año'),
  (2, 'Period', 'Custom', 'Personalizado'),
  (2, 'Period', 'In 30 Days', 'En 30 días'),
  (2, 'Period', 'Next week', 'Próxima semana'),
  (2, 'Period', 'Next month', 'Próximo mes'),
  (2, 'Period', 'Next year', 'Próximo año');

-- Weekday abbreviations of the occupancy chart
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Common', 'Sun', 'Dom'),
  (2, 'Common', 'Mon', 'Lun'),
  (2, 'Common', 'Tue', 'Mar'),
  (2, 'Common', 'Wed', 'Mié'),
  (2, 'Common', 'Thu', 'Jue'),
  (2, 'Common', 'Fri', 'Vie'),
  (2, 'Common', 'Sat', 'Sáb');

-- Rights tree: keyed by the English names stored in [Section] and [Right]
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Section', 'Reservations', 'Reservas'),
  (2, 'Section', 'Room Search Center', 'Centro de búsqueda de habitaciones'),
  (2, 'Section', 'Guests', 'Huéspedes'),
  (2, 'Section', 'Room Types', 'Tipos de habitación'),
  (2, 'Section', 'Room Rates', 'Tarifas de habitación'),
  (2, 'Section', 'Rooms', 'Habitaciones'),
  (2, 'Section', 'Services', 'Servicios'),
  (2, 'Section', 'Staff Management', 'Gestión de personal'),
  (2, 'Section', 'Permissions', 'Permisos'),
  (2, 'Section', 'System', 'Sistema'),
  (2, 'Section', 'Reports', 'Informes'),
  (2, 'Right', 'View reservations', 'Ver reservas'),
  (2, 'Right', 'Add reservation', 'Añadir reserva'),
  (2, 'Right', 'Edit reservation', 'Modificar reserva'),
  (2, 'Right', 'Delete reservation', 'Eliminar reserva'),
  (2, 'Right', 'Print invoice', 'Imprimir factura'),
  (2, 'Right', 'Print receipt', 'Imprimir recibo'),
  (2, 'Right', 'Edit reservation notes', 'Modificar notas de la reserva'),
  (2, 'Right', 'Open room search center', 'Abrir el centro de búsqueda de habitaciones'),
  (2, 'Right', 'View guests', 'Ver huéspedes'),
  (2, 'Right', 'Add guest', 'Añadir huésped'),
  (2, 'Right', 'Edit guest', 'Modificar huésped'),
  (2, 'Right', 'Delete guest', 'Eliminar huésped'),
  (2, 'Right', 'Edit guest notes', 'Modificar notas del huésped'),
  (2, 'Right', 'View room types', 'Ver tipos de habitación'),
  (2, 'Right', 'Add room type', 'Añadir tipo de habitación'),
  (2, 'Right', 'Edit room type', 'Modificar tipo de habitación'),
  (2, 'Right', 'Delete room type', 'Eliminar tipo de habitación'),
  (2, 'Right', 'Edit room type notes', 'Modificar notas del tipo de habitación'),
  (2, 'Right', 'View room rates', 'Ver tarifas de habitación'),
  (2, 'Right', 'Add room rate', 'Añadir tarifa de habitación'),
  (2, 'Right', 'Edit room rate', 'Modificar tarifa de habitación'),
  (2, 'Right', 'Delete room rate', 'Eliminar tarifa de habitación'),
  (2, 'Right', 'Update rate plan', 'Actualizar plan de tarifas'),
  (2, 'Right', 'View rooms', 'Ver habitaciones'),
  (2, 'Right', 'Add room', 'Añadir habitación'),
  (2, 'Right', 'Edit room', 'Modificar habitación'),
  (2, 'Right', 'Delete room', 'Eliminar habitación'),
  (2, 'Right', 'Edit room notes', 'Modificar notas de la habitación'),
  (2, 'Right', 'View services', 'Ver servicios'),
  (2, 'Right', 'Add service', 'Añadir servicio'),
  (2, 'Right', 'Edit service', 'Modificar servicio'),
  (2, 'Right', 'Delete service', 'Eliminar servicio'),
  (2, 'Right', 'Edit service notes', 'Modificar notas del servicio'),
  (2, 'Right', 'View staff', 'Ver personal'),
  (2, 'Right', 'Add department', 'Añadir departamento'),
  (2, 'Right', 'Edit department', 'Modificar departamento'),
  (2, 'Right', 'Delete department', 'Eliminar departamento'),
  (2, 'Right', 'Add staff member', 'Añadir empleado'),
  (2, 'Right', 'Edit staff member', 'Modificar empleado'),
  (2, 'Right', 'Delete staff member', 'Eliminar empleado'),
  (2, 'Right', 'Reset password', 'Restablecer contraseña'),
  (2, 'Right', 'Edit staff notes', 'Modificar notas del empleado'),
  (2, 'Right', 'View roles', 'Ver roles'),
  (2, 'Right', 'Add role', 'Añadir rol'),
  (2, 'Right', 'Edit role', 'Modificar rol'),
  (2, 'Right', 'Delete role', 'Eliminar rol'),
  (2, 'Right', 'Edit settings', 'Modificar la configuración'),
  (2, 'Right', 'Change own password', 'Cambiar la contraseña propia'),
  (2, 'Right', 'Back up database', 'Hacer copia de seguridad de la base de datos'),
  (2, 'Right', 'Restore database', 'Restaurar la base de datos'),
  (2, 'Right', 'Daily occupancy report', 'Informe de ocupación diaria'),
  (2, 'Right', 'Occupancy ratio report', 'Informe de índice de ocupación'),
  (2, 'Right', 'Service report', 'Informe de servicios'),
  (2, 'Right', 'Guest report', 'Informe de huéspedes'),
  (2, 'Right', 'Country report', 'Informe por países'),
  (2, 'Right', 'Daily sale report', 'Informe de ventas diarias'),
  (2, 'Right', 'Monthly sale report', 'Informe de ventas mensuales');

-- Login dialog
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'LoginForm', 'btnOK', '&Entrar'),
  (2, 'LoginForm', 'lblUserName', '&Usuario'),
  (2, 'LoginForm', 'lblPassword', '&Contraseña'),
  (2, 'LoginForm', 'lblInfo', 'El usuario predeterminado es Admin y su contraseña está vacía'),
  (2, 'LoginForm', 'Retry', 'Le quedan %d intentos para iniciar sesión en esta aplicación.'),
  (2, 'LoginForm', 'UserPasswordError', 'Usuario o contraseña incorrectos');

-- Change password dialog
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'PasswordEditForm', 'Caption', 'Cambiar contraseña'),
  (2, 'PasswordEditForm', 'lblOldPassword', 'Contraseña an&terior'),
  (2, 'PasswordEditForm', 'lblPassword', '&Nueva contraseña'),
  (2, 'PasswordEditForm', 'lblConfirm', 'Confir&mar'),
  (2, 'PasswordEditForm', 'btnOK', '&Aceptar'),
  (2, 'PasswordEditForm', 'btnCancel', '&Cancelar'),
  (2, 'PasswordEditForm', 'PasswordNotMatch', 'La contraseña no se ha confirmado correctamente. Asegúrese de que la contraseña y la confirmación coinciden exactamente.'),
  (2, 'PasswordEditForm', 'PasswordSuccess', 'La contraseña se ha actualizado correctamente.'),
  (2, 'PasswordEditForm', 'PasswordError', 'La contraseña anterior no coincide.');

-- Main window: tabs, groups, actions, screen tips and messages
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'MainForm', 'HomeTab', 'Inicio'),
  (2, 'MainForm', 'ReportTab', 'Informes'),
  (2, 'MainForm', 'AdminTab', 'Administración'),
  (2, 'MainForm', 'LanguageTab', 'Idiomas'),
  (2, 'MainForm', 'HelpTab', 'Ayuda'),
  (2, 'MainForm', 'ReservationManagerBar', 'Gestión de reservas'),
  (2, 'MainForm', 'HotelManagerBar', 'Gestión del hotel'),
  (2, 'MainForm', 'SystemManagerBar', 'Configuración del sistema'),
  (2, 'MainForm', 'ReportBar', 'Informes y estadísticas'),
  (2, 'MainForm', 'DBManagerBar', 'Base de datos'),
  (2, 'MainForm', 'LanguageBar', 'Panel de idiomas'),
  (2, 'MainForm', 'HelpBar', 'Ayuda'),
  (2, 'MainForm', 'ReservationAction', 'Reservas'),
  (2, 'MainForm', 'RoomSearchAction', 'Centro de búsqueda de habitaciones/camas'),
  (2, 'MainForm', 'GuestAction', 'Huéspedes'),
  (2, 'MainForm', 'RoomTypeAction', 'Tipos de habitación'),
  (2, 'MainForm', 'RoomRateAction', 'Tarifas de habitación'),
  (2, 'MainForm', 'RoomAction', 'Habitaciones/camas'),
  (2, 'MainForm', 'ServiceAction', 'Servicios'),
  (2, 'MainForm', 'AdminAction', 'Gestión de personal'),
  (2, 'MainForm', 'PermissionAction', 'Permisos'),
  (2, 'MainForm', 'CommonOptionAction', 'Configuración'),
  (2, 'MainForm', 'ChangePasswordAction', 'Cambiar mi contraseña'),
  (2, 'MainForm', 'DailyOccupancyReportAction', 'Ocupación diaria'),
  (2, 'MainForm', 'OccupancyRatioReportAction', 'Índice de ocupación'),
  (2, 'MainForm', 'ServiceReportAction', 'Informe de servicios'),
  (2, 'MainForm', 'GuestReportAction', 'Informe de huéspedes'),
  (2, 'MainForm', 'CountryReportAction', 'Informe por países'),
  (2, 'MainForm', 'DailySaleReportAction', 'Informe de ventas diarias'),
  (2, 'MainForm', 'MonthlySaleReportAction', 'Informe de ventas mensuales'),
  (2, 'MainForm', 'BackupDBAction', 'Copia de seguridad'),
  (2, 'MainForm', 'RestoreDBAction', 'Restaurar base de datos'),
  (2, 'MainForm', 'EnglishAction', 'Inglés'),
  (2, 'MainForm', 'SpanishAction', 'Español'),
  (2, 'MainForm', 'barEnglish', 'Inglés'),
  (2, 'MainForm', 'barSpanish', 'Español'),
  (2, 'MainForm', 'HelpAction', 'Ayuda en línea'),
  (2, 'MainForm', 'AboutAction', 'Acerca de'),
  (2, 'MainForm', 'stReservation', 'Reservas'),
  (2, 'MainForm', 'stRoomSearchCenter', 'Centro de búsqueda de habitaciones/camas'),
  (2, 'MainForm', 'stGuest', 'Huéspedes'),
  (2, 'MainForm', 'stRoomType', 'Tipos de habitación'),
  (2, 'MainForm', 'stRoomRate', 'Tarifas de habitación'),
  (2, 'MainForm', 'stService', 'Servicios'),
  (2, 'MainForm', 'stRoom', 'Habitaciones/camas'),
  (2, 'MainForm', 'stAdmin', 'Gestión de personal'),
  (2, 'MainForm', 'stPermission', 'Permisos'),
  (2, 'MainForm', 'stCommonOption', 'Configuración'),
  (2, 'MainForm', 'stChangePassword', 'Cambiar mi contraseña'),
  (2, 'MainForm', 'stDailyOccupancyReport', 'Informe de ocupación diaria'),
  (2, 'MainForm', 'stOccupancyRatioReport', 'Informe de índice de ocupación'),
  (2, 'MainForm', 'stServiceReport', 'Informe de servicios'),
  (2, 'MainForm', 'stGuestReport', 'Informe de huéspedes'),
  (2, 'MainForm', 'stCountryReport', 'Informe por países'),
  (2, 'MainForm', 'stDailySaleReport', 'Informe de ventas diarias'),
  (2, 'MainForm', 'stMonthlySaleReport', 'Informe de ventas mensuales'),
  (2, 'MainForm', 'stBackupDB', 'Copia de seguridad'),
  (2, 'MainForm', 'stRestoreDB', 'Restaurar base de datos'),
  (2, 'MainForm', 'stHelp', 'Ayuda en línea'),
  (2, 'MainForm', 'stAbout', 'Acerca de'),
  (2, 'MainForm', 'stEnglish', 'Interfaz en inglés'),
  (2, 'MainForm', 'stSpanish', 'Interfaz en español'),
  (2, 'MainForm', 'stAdminDescription', 'Gestione su personal'),
  (2, 'MainForm', 'stPermissionDescription', 'Configure sus permisos'),
  (2, 'MainForm', 'stCommonOptionDescription', 'Configure el símbolo de moneda y la información del hotel.'),
  (2, 'MainForm', 'stChangePasswordDescription', 'Puede cambiar su contraseña de inicio de sesión'),
  (2, 'MainForm', 'stDailyOccupancyReportDescription', 'Con este informe puede ver qué huésped ocupa cada habitación en una fecha determinada.'),
  (2, 'MainForm', 'stOccupancyRatioReportDescription', 'Con este informe puede conocer el índice de disponibilidad y el índice de ocupación de su hotel.'),
  (2, 'MainForm', 'stServiceReportDescription', 'Este informe muestra los servicios más solicitados'),
  (2, 'MainForm', 'stGuestReportDescription', 'Este informe muestra los huéspedes principales'),
  (2, 'MainForm', 'stCountryReportDescription', 'Este informe muestra los países principales'),
  (2, 'MainForm', 'stDailySaleReportDescription', 'Este informe muestra el número de reservas y el total por día'),
  (2, 'MainForm', 'stMonthlySaleReportDescription', 'Este informe muestra el número de reservas y el total por mes'),
  (2, 'MainForm', 'FormClose', '¿Seguro que desea salir de esta aplicación?'),
  (2, 'MainForm', 'BackupSuccess', 'La copia de seguridad se ha completado correctamente.'),
  (2, 'MainForm', 'BackupFail', 'No se ha podido hacer la copia de seguridad. Inténtelo de nuevo.'),
  (2, 'MainForm', 'RestoreSuccess', 'La restauración se ha completado correctamente. Reinicie la aplicación.'),
  (2, 'MainForm', 'RestoreFail', 'No se ha podido restaurar. Inténtelo de nuevo.'),
  (2, 'MainForm', 'BackupFilter', 'Archivos de copia de seguridad de Corvane (*.bak)|*.bak');

-- About box
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'AboutForm', 'Caption', 'Acerca de Corvane '),
  (2, 'AboutForm', 'lblVersion', 'Versión estándar %s (compilación %s)'),
  (2, 'AboutForm', 'lblCompany', 'Desarrollado por el equipo de Velmora'),
  (2, 'AboutForm', 'lblSupport', 'Soporte: support@velmora.example'),
  (2, 'AboutForm', 'btnOK', '&Aceptar');

-- Lookup editor
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'LookupEditForm', 'AddAction', '&Añadir...'),
  (2, 'LookupEditForm', 'EditAction', '&Editar...'),
  (2, 'LookupEditForm', 'DeleteAction', 'E&liminar'),
  (2, 'LookupEditForm', 'btnClose', '&Cerrar'),
  (2, 'LookupEditForm', 'colName', 'Nombre'),
  (2, 'LookupEditForm', 'colCode', 'Código'),
  (2, 'LookupEditForm', 'colDescription', 'Descripción'),
  (2, 'LookupEditForm', 'LookupDelete', '¿Seguro que desea eliminar esta entrada de «%s»?');

-- Lookup entry dialog
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'TypeEditForm', 'lblName', '&Nombre *'),
  (2, 'TypeEditForm', 'lblCode', 'Có&digo'),
  (2, 'TypeEditForm', 'lblDescription', 'No&ta'),
  (2, 'TypeEditForm', 'btnOK', '&Aceptar'),
  (2, 'TypeEditForm', 'btnCancel', '&Cancelar'),
  (2, 'TypeEditForm', 'LookupAdd', 'Añadir: %s'),
  (2, 'TypeEditForm', 'LookupEdit', 'Editar: %s'),
  (2, 'TypeEditForm', 'LookupExist', 'Ya existe una entrada con este nombre en «%s».');

-- Note dialog
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'DescriptionEditForm', 'Caption', 'Editar nota'),
  (2, 'DescriptionEditForm', 'lblDescription', '&Nota'),
  (2, 'DescriptionEditForm', 'btnOK', '&Aceptar'),
  (2, 'DescriptionEditForm', 'btnCancel', '&Cancelar');

-- Guests section
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'GuestSectionForm', 'grpGroups', 'Huéspedes'),
  (2, 'GuestSectionForm', 'lblName', '&Nombre'),
  (2, 'GuestSectionForm', 'lblEmail', 'Corre&o'),
  (2, 'GuestSectionForm', 'lblPhone', '&Teléfono'),
  (2, 'GuestSectionForm', 'SearchAction', 'Buscar(F5)'),
  (2, 'GuestSectionForm', 'DataPage', 'Datos'),
  (2, 'GuestSectionForm', 'colName', 'Nombre'),
  (2, 'GuestSectionForm', 'colGender', 'Sexo'),
  (2, 'GuestSectionForm', 'colCode', 'Código'),
  (2, 'GuestSectionForm', 'colEmail', 'Correo'),
  (2, 'GuestSectionForm', 'colDear', 'Tratamiento'),
  (2, 'GuestSectionForm', 'colPhone1', 'Teléfono 1'),
  (2, 'GuestSectionForm', 'colPhone2', 'Teléfono 2'),
  (2, 'GuestSectionForm', 'colIdentifier', 'Documento'),
  (2, 'GuestSectionForm', 'colGuestType', 'Tipo de huésped'),
  (2, 'GuestSectionForm', 'GuestTotal', 'registro(s)'),
  (2, 'GuestSectionForm', 'AddAction', '&Añadir...'),
  (2, 'GuestSectionForm', 'EditAction', '&Editar...'),
  (2, 'GuestSectionForm', 'DeleteAction', 'E&liminar'),
  (2, 'GuestSectionForm', 'DescriptionTab', 'Notas'),
  (2, 'GuestSectionForm', 'DescriptionEditAction', 'Editar...'),
  (2, 'GuestSectionForm', 'GuestDelete', '¿Seguro que desea eliminar este huésped?');

-- Guest dialog
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'GuestEditForm', 'GuestAdd', 'Añadir huésped'),
  (2, 'GuestEditForm', 'GuestEdit', 'Modificar huésped'),
  (2, 'GuestEditForm', 'lblName', '&Nombre *'),
  (2, 'GuestEditForm', 'lblCode', 'Código de s&ocio'),
  (2, 'GuestEditForm', 'lblDear', 'Trata&miento'),
  (2, 'GuestEditForm', 'lblEmail', 'Corr&eo'),
  (2, 'GuestEditForm', 'lblGender', '&Sexo'),
  (2, 'GuestEditForm', 'lblPhone1', 'Teléfono &1'),
  (2, 'GuestEditForm', 'lblIdentifier', '&Documento'),
  (2, 'GuestEditForm', 'lblPhone2', 'Teléfono &2'),
  (2, 'GuestEditForm', 'lblAddress', 'Dirección'),
  (2, 'GuestEditForm', 'lblCreditCardType', 'Tipo de &tarjeta'),
  (2, 'GuestEditForm', 'lblCity', 'Ciudad'),
  (2, 'GuestEditForm', 'lblCreditCardNo', 'Nº de tar&jeta'),
  (2, 'GuestEditForm', 'lblState', 'Provincia'),
  (2, 'GuestEditForm', 'lblExpireDate', 'Cad&ucidad'),
  (2, 'GuestEditForm', 'lblCountry', 'País'),
  (2, 'GuestEditForm', 'lblNameONCard', 'T&itular de la tarjeta'),
  (2, 'GuestEditForm', 'lblPostCode', 'Código postal'),
  (2, 'GuestEditForm', 'lblGuestType', 'Tipo de &huésped'),
  (2, 'GuestEditForm', 'Male', 'Hombre'),
  (2, 'GuestEditForm', 'Female', 'Mujer'),
  (2, 'GuestEditForm', 'OKAction', '&Aceptar'),
  (2, 'GuestEditForm', 'CancelAction', '&Cancelar');

-- Services section
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ServiceSectionForm', 'grpGroups', 'Servicios'),
  (2, 'ServiceSectionForm', 'lblName', '&Servicios'),
  (2, 'ServiceSectionForm', 'SearchAction', 'Buscar(F5)'),
  (2, 'ServiceSectionForm', 'DataPage', 'Servicios'),
  (2, 'ServiceSectionForm', 'colName', 'Nombre del servicio'),
  (2, 'ServiceSectionForm', 'colCode', 'Código'),
  (2, 'ServiceSectionForm', 'colServiceType', 'Tipo'),
  (2, 'ServiceSectionForm', 'colRate', 'Precio'),
  (2, 'ServiceSectionForm', 'ServiceTotal', 'registro(s)'),
  (2, 'ServiceSectionForm', 'AddAction', '&Añadir...'),
  (2, 'ServiceSectionForm', 'EditAction', '&Editar...'),
  (2, 'ServiceSectionForm', 'DeleteAction', 'Eliminar'),
  (2, 'ServiceSectionForm', 'DescriptionTab', 'Notas'),
  (2, 'ServiceSectionForm', 'DescriptionEditAction', 'Editar...'),
  (2, 'ServiceSectionForm', 'ServiceDelete', '¿Seguro que desea eliminar este servicio?');

-- Service dialog
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ServiceEditForm', 'ServiceAdd', 'Añadir servicio'),
  (2, 'ServiceEditForm', 'ServiceEdit', 'Modificar servicio'),
  (2, 'ServiceEditForm', 'lblName', 'Nombre del servicio *'),
  (2, 'ServiceEditForm', 'lblCode', 'Código'),
  (2, 'ServiceEditForm', 'lblServiceType', 'Tipo'),
  (2, 'ServiceEditForm', 'lblRate', 'Precio'),
  (2, 'ServiceEditForm', 'btnOK', '&Aceptar'),
  (2, 'ServiceEditForm', 'btnCancel', '&Cancelar'),
  (2, 'ServiceEditForm', 'ServiceExist', 'Este servicio ya existe');
