-- Messages that tell the user a record could not be stored, and texts drawn on the
-- login and about banners.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'DescriptionEditForm', 'SaveFailed', 'No se pudo guardar la nota, inténtelo de nuevo.'),
  (2, 'GuestEditForm', 'SaveFailed', 'No se pudo guardar el huésped, inténtelo de nuevo.'),
  (2, 'ServiceEditForm', 'SaveFailed', 'No se pudo guardar el servicio, inténtelo de nuevo.'),
  (2, 'RoomTypeEditForm', 'SaveFailed', 'No se pudo guardar el tipo de habitación, inténtelo de nuevo.'),
  (2, 'RoomEditForm', 'SaveFailed', 'No se pudo guardar la habitación, inténtelo de nuevo.'),
  (2, 'RoomRateEditForm', 'SaveFailed', 'No se pudo guardar la tarifa, inténtelo de nuevo.'),
  (2, 'RoleEditForm', 'SaveFailed', 'No se pudo guardar el rol, inténtelo de nuevo.'),
  (2, 'RatePlanEditForm', 'SaveFailed', 'No se pudo guardar el plan de tarifas, inténtelo de nuevo.'),
  (2, 'ServiceEditForm', 'RateInvalid', 'Escriba la tarifa como un importe, por ejemplo 12.50.'),
  (2, 'RatePlanEditForm', 'RateInvalid', 'Escriba la tarifa como un importe, por ejemplo 12.50.'),
  (2, 'TaxRatioEditForm', 'RatioInvalid', 'Escriba el tipo como un porcentaje de 0 a 100, por ejemplo 8.25.');

INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'LoginForm', 'BannerTitle', 'Hotel Corvane'),
  (2, 'LoginForm', 'BannerSubtitle', 'Acceso a la recepción'),
  (2, 'AboutForm', 'BannerTitle', 'Hotel Corvane'),
  (2, 'AboutForm', 'BannerSubtitle', 'Sistema de gestión hotelera');

-- The button under a date field's calendar that empties the field.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'DateField', 'Clear', 'Borrar');
